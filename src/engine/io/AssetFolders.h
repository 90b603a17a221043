#pragma once
// Where an authored reference may lead. Documents name other files (prefabs, images, atlases,
// skeletons, effects, sounds) by paths relative to a folder; a path written by someone else
// must not reach the rest of the machine. A reference is looked up in each folder in turn and
// refused when it is absolute, climbs out with "..", or leads outside every folder through a
// symbolic link.
//
//     AssetFolders folders({assetsDir, generatedDir});
//     auto r = folders.Resolve("prefabs/wall.json");   // r.status, r.path, r.error

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

class AssetFolders {
  public:
    enum class Status { Found, Missing, Refused };
    struct Result {
        Status status = Status::Missing;
        /// Found: the folder joined with the normalised reference; Missing: where it was
        /// first looked for; Refused: empty.
        std::filesystem::path path;
        std::string error;  ///< why it is missing or refused
    };

    AssetFolders() = default;
    /// `folders` in lookup order; empty entries are ignored.
    explicit AssetFolders(std::vector<std::filesystem::path> folders);

    const std::vector<std::filesystem::path>& folders() const { return folders_; }

    /// The first folder holding `ref` (a relative path as authored). A reference that escapes
    /// is refused even when it names an existing file.
    Result Resolve(std::string_view ref) const;

    /// True when `path` (after resolving links) lies inside one of the folders.
    bool Contains(const std::filesystem::path& path) const;

    /// `ref` as a relative path that stays inside the folder it is looked up in ("a/./b" ->
    /// "a/b"); false with `error` set when it is absolute or climbs out with "..".
    static bool Normalize(std::string_view ref, std::filesystem::path& out, std::string& error);

  private:
    std::vector<std::filesystem::path> folders_;  // as given
    std::vector<std::filesystem::path> real_;     // links resolved
};

/// True when `path` is `folder` or lies below it; both must be absolute and lexically normal.
bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace hw
