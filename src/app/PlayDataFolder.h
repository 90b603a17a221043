#pragma once
// The throwaway data folder of one `play-level` run: "homeward-play-XXXXXX" (mkdtemp) in the
// system's temporary folder, removed with its content when the object goes, on every way out of
// the run (a finished run, a refused option, SIGINT or SIGTERM through InterruptSignals).
//
// A run killed outright (SIGKILL, a crash) cannot clean up, so every run first removes the
// stale folders of earlier ones: a folder is stale when its name is exactly ours, it is a real
// folder (not a link) owned by this user, it has not changed for kStaleAge, and no running game
// holds its data-folder lock. Nothing else in the temporary folder is looked at.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace hw::app {

class PlayDataFolder {
  public:
    static constexpr const char* kPrefix = "homeward-play-";
    static constexpr std::chrono::minutes kStaleAge{10};

    /// A fresh folder under `base`; nothing (and `error` set) when it cannot be made.
    static std::optional<PlayDataFolder> Create(const std::filesystem::path& base,
                                                std::string& error);
    /// Removes the stale folders of earlier runs under `base`; how many were removed.
    static int RemoveStale(const std::filesystem::path& base,
                           std::chrono::system_clock::time_point now =
                               std::chrono::system_clock::now());
    /// True when `name` is one that Create makes.
    static bool IsOurName(const std::string& name);

    PlayDataFolder(PlayDataFolder&& other) noexcept;
    PlayDataFolder& operator=(PlayDataFolder&&) = delete;
    PlayDataFolder(const PlayDataFolder&) = delete;
    ~PlayDataFolder();

    const std::filesystem::path& path() const { return path_; }

  private:
    explicit PlayDataFolder(std::filesystem::path path) : path_(std::move(path)) {}
    std::filesystem::path path_;
};

}  // namespace hw::app
