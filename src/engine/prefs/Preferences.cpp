#include "engine/prefs/Preferences.h"

#include <ctime>
#include <limits>
#include <system_error>

#include <spdlog/spdlog.h>

#include "engine/io/AtomicFile.h"
#include "engine/io/TextFile.h"

namespace hw {

namespace {

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

Preferences::Preferences(std::filesystem::path dataFolder, WriteMode mode)
    : path_(std::move(dataFolder) / kFileName), mode_(mode) {
    Load();
}

void Preferences::Load() {
    // A temporary file left by a write that never reached its rename holds nothing the store
    // needs: the last complete state is in the real file.
    std::error_code ec;
    std::filesystem::remove(AtomicFile::TempPathFor(path_), ec);

    if (!std::filesystem::exists(path_, ec)) return;
    std::string text;
    if (!ReadTextFile(path_, text)) {
        spdlog::warn("preferences {}: cannot open; starting empty", path_.string());
        return;
    }
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        MoveCorruptFileAside();
        return;
    }
    values_ = std::move(parsed);
}

void Preferences::MoveCorruptFileAside() {
    std::filesystem::path aside = path_;
    aside += ".corrupt-" + UtcStamp();
    // Two corrupt files within one second must not overwrite each other.
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(aside, ec); ++n) {
        aside = path_;
        aside += ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
    }
    std::filesystem::rename(path_, aside, ec);
    if (ec)
        spdlog::warn("preferences {} is corrupt and could not be moved aside ({}); starting empty",
                     path_.string(), ec.message());
    else
        spdlog::warn("preferences {} is corrupt; moved to {} and starting empty", path_.string(),
                     aside.string());
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_number_integer()) return defaultValue;
    // Anything outside int (hand-edited file) reads as absent rather than wrapping around.
    if (it->is_number_unsigned()) {
        auto v = it->get<uint64_t>();
        return v <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(v)
                                                                           : defaultValue;
    }
    auto v = it->get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(v);
}

void Preferences::SetInt(std::string_view key, int value) {
    values_[std::string(key)] = value;
    Changed();
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string()) return std::string(defaultValue);
    return it->get<std::string>();
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
    Changed();
}

bool Preferences::HasKey(std::string_view key) const {
    return values_.contains(key);
}

void Preferences::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Changed();
}

void Preferences::DeleteAll() {
    if (values_.empty()) return;
    values_ = nlohmann::json::object();
    Changed();
}

void Preferences::Changed() {
    dirty_ = true;
    if (mode_ == WriteMode::OnChange) Save();
}

bool Preferences::Save() {
    // Invalid UTF-8 in a string value would make dump() throw; replacing the bad bytes keeps
    // the rest of the store writable.
    std::string text = values_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    AtomicFile::Failure failure;
    if (!AtomicFile::Write(path_, text, beforeRename_, &failure)) {
        spdlog::error("{}", failure.message);
        return false;
    }
    dirty_ = false;
    return true;
}

bool Preferences::Flush() {
    return dirty_ ? Save() : true;
}

}  // namespace hw
