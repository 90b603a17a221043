#pragma once
// Field reading shared by the skeleton and particle loaders: each read checks the type,
// keeps the caller's default when the key is absent, and records the first error with
// the path of the element it concerns. Internal to engine/anim.

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace hw::animjson {

using Json = nlohmann::json;

class Reader {
  public:
    explicit Reader(std::string_view fileName) : file_(fileName) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& file() const { return file_; }

    /// Records `message` (prefixed with the file name) unless an error is already set.
    /// Returns false so callers can `return r.Fail(...)`.
    bool Fail(std::string_view where, std::string_view message);

    bool Float(const Json& obj, const char* key, float& out, std::string_view where);
    bool Int(const Json& obj, const char* key, int& out, std::string_view where);
    bool Bool(const Json& obj, const char* key, bool& out, std::string_view where);
    bool String(const Json& obj, const char* key, std::string& out, std::string_view where);
    /// "RRGGBB", "RRGGBBAA" (optionally with '#') or [r, g, b(, a)] in 0..1.
    bool ColorField(const Json& obj, const char* key, Color& out, std::string_view where);
    bool ColorValue(const Json& value, Color& out, std::string_view where);
    /// {"x": .., "y": ..} or [x, y].
    bool Vec2Field(const Json& obj, const char* key, Vec2& out, std::string_view where);
    /// An object, when present; `out` is null when absent.
    bool Object(const Json& obj, const char* key, const Json*& out, std::string_view where);
    bool Array(const Json& obj, const char* key, const Json*& out, std::string_view where);

    /// Logs a warning for each key of `obj` that is not in `known` (typos in authored data
    /// would otherwise be silently ignored).
    void WarnUnknownKeys(const Json& obj, std::initializer_list<std::string_view> known,
                         std::string_view where) const;

  private:
    std::string file_;
    std::string error_;
};

/// Reads a whole file into `out`; false, with `error` saying why, when it cannot be read (only
/// a regular file under the text-asset cap is).
bool ReadFile(const std::string& path, std::string& out, std::string& error);
/// Parses a document with the common nesting cap; false with `error` set.
bool Parse(std::string_view text, Json& out, std::string& error);

}  // namespace hw::animjson
