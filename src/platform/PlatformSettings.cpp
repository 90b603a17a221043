/*
 * Loads a JSON object and answers typed lookups by dotted key. FromFile checks the file and passes
 * its text to FromJson; a failure at either step leaves `root_` an empty object, so each lookup
 * then gives its fallback. The getters share one path: Find walks to the value, a missing one
 * gives the fallback silently, and one of the wrong type goes through WarnOnce first.
 */
#include "platform/PlatformSettings.h"

#include <spdlog/spdlog.h>

#include "engine/io/TextFile.h"

namespace hw::platform {

namespace {
// Settings are a handful of keys; anything bigger is not a settings file.
constexpr size_t kMaxSettingsBytes = 256 * 1024;
}  // namespace

PlatformSettings PlatformSettings::FromFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        spdlog::warn("{}: no platform settings file; using defaults", file.string());
        PlatformSettings s;
        // Set on the failure paths too, so that source() and later warnings still name the file.
        s.where_ = file.string();
        return s;
    }
    // With an error code, file_size does not throw but returns the largest value and sets `ec`, so
    // a file that vanished since the check above also ends here.
    if (std::filesystem::file_size(file, ec) > kMaxSettingsBytes || ec) {
        spdlog::warn("{}: platform settings file too large or unreadable; using defaults",
                     file.string());
        PlatformSettings s;
        s.where_ = file.string();
        return s;
    }
    std::string text;
    if (!hw::ReadTextFile(file, text)) {
        spdlog::warn("{}: cannot read the platform settings; using defaults", file.string());
        PlatformSettings s;
        s.where_ = file.string();
        return s;
    }
    return FromJson(text, file.string());
}

PlatformSettings PlatformSettings::FromJson(std::string_view text, std::string where) {
    PlatformSettings s;
    s.where_ = std::move(where);
    // The `false` turns exceptions off: bad JSON comes back as a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        spdlog::warn("{}: platform settings are not a JSON object; using defaults", s.where_);
        return s;
    }
    s.root_ = std::move(j);
    return s;
}

// For "ads.appKey" the first round looks up "ads" and cuts four characters, the second looks up
// "appKey" and finds no dot, so it returns that node. A scalar or array partway gives null. The
// result points into `root_` and must not outlive it. A JSON null counts as found, so the getters
// warn about it.
const nlohmann::json* PlatformSettings::Find(std::string_view key) const {
    const nlohmann::json* node = &root_;
    while (true) {
        const size_t dot = key.find('.');
        const std::string part(key.substr(0, dot));
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
        if (dot == std::string_view::npos) return node;
        key.remove_prefix(dot + 1);
    }
}

void PlatformSettings::WarnOnce(std::string_view key, std::string_view expected) const {
    if (warned_.count(key) != 0) return;
    warned_.emplace(key);
    spdlog::warn("{}: {}: expected {}; using the default", where_, key, expected);
}

std::string PlatformSettings::String(std::string_view key, std::string_view fallback) const {
    const nlohmann::json* v = Find(key);
    if (v == nullptr) return std::string(fallback);
    if (!v->is_string()) {
        WarnOnce(key, "a string");
        return std::string(fallback);
    }
    return v->get<std::string>();
}

int64_t PlatformSettings::Int(std::string_view key, int64_t fallback) const {
    const nlohmann::json* v = Find(key);
    if (v == nullptr) return fallback;
    // Judged by how the number is written: 3 passes, 3.0 is a floating-point value and gives the
    // fallback.
    if (!v->is_number_integer()) {
        WarnOnce(key, "a whole number");
        return fallback;
    }
    // Values above INT64_MAX would not fit the signed result: 9223372036854775808 is refused here.
    if (v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(INT64_MAX)) {
        WarnOnce(key, "a whole number in range");
        return fallback;
    }
    return v->get<int64_t>();
}

double PlatformSettings::Number(std::string_view key, double fallback) const {
    const nlohmann::json* v = Find(key);
    if (v == nullptr) return fallback;
    // Whole numbers pass as well: 5 is returned as 5.0.
    if (!v->is_number()) {
        WarnOnce(key, "a number");
        return fallback;
    }
    return v->get<double>();
}

bool PlatformSettings::Bool(std::string_view key, bool fallback) const {
    const nlohmann::json* v = Find(key);
    if (v == nullptr) return fallback;
    if (!v->is_boolean()) {
        WarnOnce(key, "true or false");
        return fallback;
    }
    return v->get<bool>();
}

}  // namespace hw::platform
