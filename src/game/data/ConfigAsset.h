#pragma once
// Configuration assets (the game data, the skin catalogue) are JSON files holding one object of
// a registered struct type. They are read with the same field codecs as documents, so layer
// names, sound clips, sprites and skeletons are named the same way and every problem is one
// line of the report.

#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/data/AssetStore.h"
#include "engine/data/LoadReport.h"

namespace hw {
class TypeRegistry;
}

/// Reads the file at `path` (reported as `file`) into `out`, a struct registered as `type`;
/// assets it names load through `store`. False when the file is missing or is not a JSON
/// object, or any field had a problem.
bool ReadConfigAsset(const hw::TypeRegistry& registry, hw::AssetStore& store,
                     const std::filesystem::path& path, const std::string& file,
                     std::type_index type, void* out, hw::LoadReport& report);

/// Registers the loaders of config asset T on `store`: a field naming "config/x.json" then
/// loads that file once. `registry` must outlive the store.
template <class T>
void RegisterConfigLoader(hw::AssetStore& store, const hw::TypeRegistry& registry) {
    store.RegisterLoader<T>([&registry](const hw::AssetRequest& req, std::string& error) {
        hw::LoadReport report;
        auto out = std::make_shared<T>();
        if (!ReadConfigAsset(registry, req.store, req.path, req.file, typeid(T), out.get(),
                             report)) {
            std::string lines;
            for (const std::string& l : report.Lines()) lines += (lines.empty() ? "" : "; ") + l;
            error = lines;
            return std::shared_ptr<T>();
        }
        return out;
    });
}

template <class T>
std::shared_ptr<T> LoadConfigAsset(const hw::TypeRegistry& registry, hw::AssetStore& store,
                                   const std::string& file, hw::LoadReport& report) {
    auto out = std::make_shared<T>();
    if (!ReadConfigAsset(registry, store, store.root() / file, file, typeid(T), out.get(), report))
        return nullptr;
    return out;
}
