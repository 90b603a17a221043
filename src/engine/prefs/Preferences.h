#pragma once
// Key-value store for small player settings (integers and strings by key), kept in one JSON
// object in "<data folder>/prefs.json".
//
// Durability: by default every change (Set*, DeleteKey, DeleteAll) rewrites the file at once,
// atomically, so a value survives a crash right after it was set. With `WriteMode::Deferred`
// changes only mark the store dirty and `Flush()` writes them (the frame loop can call it once
// per frame to coalesce many changes into one write). A failed write keeps the values in memory
// and the store dirty, so the next change or Flush tries again.
//
// A file that cannot be parsed is moved aside as "prefs.json.corrupt-<UTC timestamp>" (never
// deleted: the player may want it back), a warning is logged and the store starts empty.
// Values of other JSON types found in the file (written by a later version, say) are kept and
// written back untouched; GetInt/GetString return their default for them.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hw {

class Preferences {
  public:
    enum class WriteMode { OnChange, Deferred };

    static constexpr const char* kFileName = "prefs.json";

    /// Loads "<dataFolder>/prefs.json" if present. The folder must exist.
    explicit Preferences(std::filesystem::path dataFolder, WriteMode mode = WriteMode::OnChange);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes the whole store now, dirty or not. False when the write failed (logged).
    bool Save();
    /// Writes only when something changed since the last successful write.
    bool Flush();
    bool IsDirty() const { return dirty_; }

    const std::filesystem::path& FilePath() const { return path_; }

    /// Runs between the finished temporary file and the rename; returning false abandons the
    /// write as a crash at that moment would. For tests only.
    void SetBeforeRenameHookForTesting(std::function<bool()> hook) {
        beforeRename_ = std::move(hook);
    }

  private:
    void Load();
    void MoveCorruptFileAside();
    void Changed();

    std::filesystem::path path_;
    WriteMode mode_;
    nlohmann::json values_ = nlohmann::json::object();
    bool dirty_ = false;
    std::function<bool()> beforeRename_;
};

}  // namespace hw
