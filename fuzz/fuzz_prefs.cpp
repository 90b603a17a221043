// libFuzzer target: the preferences file reader on arbitrary file contents (the store's own
// file, as a player's machine or a hand edit may leave it). Besides "no crash, no undefined
// behaviour, bounded memory and time", whatever the store writes back must be read back the
// same: a second load and save of it gives the very same bytes, and is never moved aside.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include <spdlog/spdlog.h>

#include "engine/prefs/Preferences.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kRoundTripBytes = 64 * 1024;

// One folder for the whole run, in memory when the machine has /dev/shm (saves sync the disk).
const fs::path& Folder() {
    static const fs::path folder = [] {
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm")
                                                          : fs::temp_directory_path();
        std::string pattern = (base / "hw-fuzz-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return fs::path(pattern);
    }();
    return folder;
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Empty(const fs::path& folder) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) fs::remove_all(e.path(), ec);
}

bool HasCorruptCopy(const fs::path& folder) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().filename().string().starts_with("prefs.json.corrupt-")) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);  // a warning per refused file would drown the run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& dir = Folder();
    Empty(dir);
    const fs::path file = dir / hw::Preferences::kFileName;
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    std::string written;
    {
        hw::Preferences p(dir, hw::Preferences::WriteMode::Deferred);
        (void)p.GetInt("music");
        (void)p.GetString("lastversion");
        if (p.InMemoryOnly()) std::abort();  // a regular file we made is always readable
        // Long inputs are here for the limits; their round trip takes no new path and would
        // take most of the run's time.
        if (size > kRoundTripBytes) return 0;
        if (!p.Save()) return 0;  // refused as too large to read back
        written = Slurp(file);
    }
    if (written.size() > hw::Preferences::kMaxFileBytes) std::abort();
    Empty(dir);
    {
        std::ofstream(file, std::ios::binary) << written;
    }
    hw::Preferences again(dir, hw::Preferences::WriteMode::Deferred);
    if (HasCorruptCopy(dir)) std::abort();  // our own output refused
    if (!again.Save() || Slurp(file) != written) std::abort();
    return 0;
}
