#pragma once
// A folder of one's own for a test: created fresh and unique (mkdtemp) under the system's temp
// folder, and removed with everything in it when the object goes away. Tests write their
// documents, saves and preferences here and never into a real data folder.
//     hw::test::ScopedTempDir tmp("hw-prefs");
//     std::ofstream(tmp / "a.json") << "{}";

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace hw::test {

class ScopedTempDir {
  public:
    /// `prefix` names the folder, so a left-over one (a crashed run) tells whose it was.
    explicit ScopedTempDir(std::string_view prefix = "hw-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder from " + pattern);
        path_ = pattern;
    }
    ~ScopedTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string string() const { return path_.string(); }
    std::filesystem::path operator/(const std::filesystem::path& relative) const {
        return path_ / relative;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace hw::test
