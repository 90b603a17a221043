#pragma once
// Where the game keeps its records, preferences and logs: "$XDG_DATA_HOME/homeward", or
// "~/.local/share/homeward" when XDG_DATA_HOME is unset or not absolute (as the XDG base
// directory rules require). The app passes `--data-dir DIR` to use another folder.

#include <filesystem>
#include <optional>

namespace hw {

class DataFolder {
  public:
    /// The default folder computed from the given environment values (either may be null).
    static std::filesystem::path DefaultFor(const char* xdgDataHome, const char* home);
    /// The default folder for this process's environment.
    static std::filesystem::path Default();
    /// `overrideDir` when non-empty, else Default(); created with its parents. Empty result
    /// (logged) when it cannot be created or is not a folder.
    static std::optional<std::filesystem::path> Prepare(
        const std::filesystem::path& overrideDir = {});
};

}  // namespace hw
