#pragma once
// Key-value store for small player settings (integers and strings by key), kept in one JSON
// object in "<data folder>/prefs.json".
//
// Durability: by default every change (Set*, DeleteKey, DeleteAll) rewrites the file at once,
// atomically, so a value survives a crash right after it was set. With `WriteMode::Deferred`
// changes only mark the store dirty and `Flush()` writes them (the frame loop can call it once
// per frame to coalesce many changes into one write). A failed write keeps the values in memory
// and the store dirty, so the next change or Flush tries again; the first failure of a run of
// them is logged, the rest are not (the log would otherwise get a line per change).
// The file is written compact (one line).
//
// Only a regular file of at most kMaxFileBytes whose JSON nests at most kMaxNesting deep is
// read. Anything else under the name — a file that cannot be parsed, is too large or too deep, a
// link, a pipe, a device, a folder — is moved aside as "prefs.json.corrupt-<UTC timestamp>"
// (never deleted: the player may want it back), a warning is logged and the store starts empty.
// A file that exists but cannot be read (an I/O error) is never written over: the store starts
// empty, keeps this run's changes in memory only and leaves the file as it is (logged once);
// so does a corrupt file that could not be moved aside.
// Values of other JSON types found in the file (written by a later version, say) are kept and
// written back untouched; GetInt/GetString return their default for them.

#include <cstddef>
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
    /// A few dozen small values take a few kilobytes; anything near this is not ours.
    static constexpr size_t kMaxFileBytes = size_t{1} << 20;
    /// Arrays and objects inside each other, the top object counting as one.
    static constexpr int kMaxNesting = 64;

    /// Loads "<dataFolder>/prefs.json" if present. The folder must exist.
    explicit Preferences(std::filesystem::path dataFolder, WriteMode mode = WriteMode::OnChange);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes the whole store now, dirty or not. False when the write failed (logged), or when
    /// the store keeps its changes in memory only.
    bool Save();
    /// Writes only when something changed since the last successful write.
    bool Flush();
    bool IsDirty() const { return dirty_; }
    /// True when the file could not be read (or a corrupt one not moved aside), so this run's
    /// changes are never written to it.
    bool InMemoryOnly() const { return memoryOnly_; }

    const std::filesystem::path& FilePath() const { return path_; }

    /// Runs between the finished temporary file and the rename; returning false abandons the
    /// write as a crash at that moment would. For tests only.
    void SetBeforeRenameHookForTesting(std::function<bool()> hook) {
        beforeRename_ = std::move(hook);
    }

  private:
    void Load();
    void MoveCorruptFileAside(const std::string& reason);
    void Changed();

    std::filesystem::path path_;
    WriteMode mode_;
    nlohmann::json values_ = nlohmann::json::object();
    bool dirty_ = false;
    bool memoryOnly_ = false;
    int failedSaves_ = 0;  // since the last successful write
    std::function<bool()> beforeRename_;
};

}  // namespace hw
