/*
 * Chooses the data folder from environment values, falling back to the user database and then the
 * current folder, and creates it on request. Only Prepare touches the disk to make folders; the
 * other functions just compute a path.
 */
#include "engine/prefs/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include <spdlog/spdlog.h>

namespace hw {

namespace {

constexpr const char* kAppFolder = "homeward";

std::filesystem::path HomeFromPasswd() {
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* result = nullptr;
    // A missing user entry also returns 0, with result left null. The strings point into buf, so
    // the path must be built before returning.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result &&
        result->pw_dir && result->pw_dir[0] == '/')
        return result->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path DataFolder::DefaultFor(const char* xdgDataHome, const char* home) {
    // Null, empty and relative values all fall through. "/data" gives "/data/homeward", while a
    // home of "/h" gives "/h/.local/share/homeward".
    if (xdgDataHome && xdgDataHome[0] == '/')
        return std::filesystem::path(xdgDataHome) / kAppFolder;
    std::filesystem::path base;
    if (home && home[0] == '/')
        base = home;
    else
        base = HomeFromPasswd();
    // Without any home the current folder is the only place left that we may write to.
    if (base.empty()) base = std::filesystem::current_path();
    return base / ".local" / "share" / kAppFolder;
}

std::filesystem::path DataFolder::Default() {
    return DefaultFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::optional<std::filesystem::path> DataFolder::Prepare(const std::filesystem::path& overrideDir) {
    std::filesystem::path dir = overrideDir.empty() ? Default() : overrideDir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        spdlog::error("data folder {} cannot be created: {}", dir.string(),
                      ec ? ec.message() : "not a folder");
        return std::nullopt;
    }
    return dir;
}

}  // namespace hw
