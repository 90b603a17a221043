/*
 * Turns JSON text into typed values for the animation loaders, with checks that name the file and
 * place of a bad field. Text is loaded by ReadFile and parsed by Parse, and the Reader methods
 * then pull fields out of the resulting objects. An absent field is no error: the method returns
 * true, and scalar, colour and vector outputs keep the value the caller put there, so defaults are
 * set before reading. A field of the wrong kind goes through Fail, which stores the message in the
 * reader and returns false.
 */
#include "engine/anim/AnimJson.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/io/JsonText.h"
#include "engine/io/TextFile.h"

namespace hw::animjson {

namespace {

// Returns -1 for a non-hex character, which ColorValue tests before combining two digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Keeps only the first message, so later failures on the same reader cannot hide the original
// cause. The constant false result lets callers fail and return in one statement.
bool Reader::Fail(std::string_view where, std::string_view message) {
    if (error_.empty()) {
        error_ = file_;
        error_ += ": ";
        if (!where.empty()) {
            error_ += where;
            error_ += ": ";
        }
        error_ += message;
    }
    return false;
}

bool Reader::Float(const Json& obj, const char* key, float& out, std::string_view where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_number()) return Fail(where, std::string("'") + key + "' must be a number");
    // Checked after narrowing: 1e39 is finite as a double but becomes infinite as a float, and is
    // refused.
    float v = it->get<float>();
    if (!std::isfinite(v)) return Fail(where, std::string("'") + key + "' must be finite");
    out = v;
    return true;
}

bool Reader::Int(const Json& obj, const char* key, int& out, std::string_view where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    // A number written with a fraction, such as 3.0, is refused too.
    if (!it->is_number_integer())
        return Fail(where, std::string("'") + key + "' must be an integer");
    // Read in 64 bits first, so that 3000000000 is reported as out of range instead of being
    // narrowed to a wrong int.
    auto v = it->get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX)
        return Fail(where, std::string("'") + key + "' is out of range");
    out = static_cast<int>(v);
    return true;
}

bool Reader::Bool(const Json& obj, const char* key, bool& out, std::string_view where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_boolean()) return Fail(where, std::string("'") + key + "' must be true or false");
    out = it->get<bool>();
    return true;
}

bool Reader::String(const Json& obj, const char* key, std::string& out, std::string_view where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_string()) return Fail(where, std::string("'") + key + "' must be a string");
    out = it->get<std::string>();
    return true;
}

bool Reader::ColorValue(const Json& v, Color& out, std::string_view where) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        if (s.size() != 6 && s.size() != 8)
            return Fail(where, "colour '" + s + "' is not RRGGBB[AA]");
        // Alpha starts at 1 and stays so for six digits: "#FF8000" gives 1, 128/255 (about 0.502),
        // 0 and 1.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < s.size() / 2; ++i) {
            int hi = HexDigit(s[2 * i]), lo = HexDigit(s[2 * i + 1]);
            if (hi < 0 || lo < 0) return Fail(where, "colour '" + s + "' is not hexadecimal");
            c[i] = (hi * 16 + lo) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return Fail(where, "colour components must be numbers");
            // Array components are clamped, not refused: [2, 0.5, 0] gives 1, 0.5, 0 and alpha 1.
            c[i] = Clamp01(v[i].get<float>());
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return Fail(where, "a colour must be \"RRGGBB[AA]\" or [r, g, b, a]");
}

bool Reader::ColorField(const Json& obj, const char* key, Color& out, std::string_view where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    return ColorValue(*it, out, where);
}

bool Reader::Vec2Field(const Json& obj, const char* key, Vec2& out, std::string_view where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
        out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        return true;
    }
    if (it->is_object()) {
        // In the object form either coordinate may be missing and keeps its value; the extended
        // place makes an error name the vector as well as the coordinate.
        std::string inner = std::string(where) + "." + key;
        return Float(*it, "x", out.x, inner) && Float(*it, "y", out.y, inner);
    }
    return Fail(where, std::string("'") + key + "' must be [x, y] or {\"x\", \"y\"}");
}

// True with a null `out` means the key is absent, so callers must test both. The pointer refers
// into `obj` and holds only while that JSON value lives unchanged.
bool Reader::Object(const Json& obj, const char* key, const Json*& out, std::string_view where) {
    out = nullptr;
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_object()) return Fail(where, std::string("'") + key + "' must be an object");
    out = &*it;
    return true;
}

bool Reader::Array(const Json& obj, const char* key, const Json*& out, std::string_view where) {
    out = nullptr;
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_array()) return Fail(where, std::string("'") + key + "' must be an array");
    out = &*it;
    return true;
}

// Only logs: the stored error is untouched, so a misspelt or newer field does not stop a load.
void Reader::WarnUnknownKeys(const Json& obj, std::initializer_list<std::string_view> known,
                             std::string_view where) const {
    // Iterator keys exist only for objects; asking for one on an array would throw.
    if (!obj.is_object()) return;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
            spdlog::warn("{}: {}: unknown field '{}' ignored", file_, where, it.key());
        }
    }
}

bool ReadFile(const std::string& path, std::string& out, std::string& error) {
    return ReadTextFile(path, out, error, kMaxTextAssetBytes);
}

bool Parse(std::string_view text, Json& out, std::string& error) {
    return ParseJson(text, out, error);
}

}  // namespace hw::animjson
