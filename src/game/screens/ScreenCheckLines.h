#pragma once
// Writes the lines of the screens' authoring checks for one component of one object:
// "file: object: Type.field: problem".

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

struct ScreenCheckLines {
    const hw::GameObject& go;
    const std::string& file;
    const char* type;
    std::vector<std::string>& problems;

    /// "not set" when the reference is empty.
    template <class H>
    void Need(const char* field, const H& h) {
        if (h.Get() == nullptr) Add(field, "not set");
    }
    /// "empty" for an empty list, "not set" for each empty entry.
    template <class H>
    void NeedAll(const char* field, const std::vector<H>& list) {
        if (list.empty()) Add(field, "empty");
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].Get() == nullptr)
                Add(std::string(field) + "[" + std::to_string(i) + "]", "not set");
    }
    void Add(const std::string& field, const std::string& what) {
        problems.push_back(file + ": " + go.name() + ": " + type + "." + field + ": " + what);
    }
};
