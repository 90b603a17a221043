/*
 * Keeps two parallel lists of folders, one as given and one with links resolved, and judges
 * references against them in two stages. Resolve first has Normalize refuse by spelling alone,
 * then joins the result to each given folder in order. The first existing candidate settles the
 * answer: its real location must lie within some resolved folder. Contains applies that same
 * location test to a path without looking anything up.
 */
#include "engine/io/AssetFolders.h"

#include <system_error>

namespace hw {

namespace fs = std::filesystem;

// Compares whole path elements, not characters, so "/data/assets2" is not taken to lie within
// "/data/assets".
bool IsWithin(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // the empty last element of "a/b/"
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

namespace {

// Made absolute first because IsWithin compares from the root. weakly_canonical resolves the part
// that exists and keeps the rest, so a path to a missing file works too.
fs::path RealPath(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    if (ec) return p.lexically_normal();
    fs::path real = fs::weakly_canonical(abs, ec);
    return ec ? abs.lexically_normal() : real.lexically_normal();
}

}  // namespace

AssetFolders::AssetFolders(std::vector<fs::path> folders) {
    for (fs::path& f : folders) {
        if (f.empty()) continue;
        real_.push_back(RealPath(f));
        // The move comes last because RealPath still has to read f.
        folders_.push_back(std::move(f));
    }
}

bool AssetFolders::Normalize(std::string_view ref, fs::path& out, std::string& error) {
    if (ref.empty()) {
        error = "empty path";
        return false;
    }
    // System calls end a name at the NUL, so the file opened would differ from the path checked.
    if (ref.find('\0') != std::string_view::npos) {
        error = "the path holds a NUL character";
        return false;
    }
    fs::path p{std::string(ref)};
    if (p.has_root_path()) {
        error = "absolute paths are not allowed; name files relative to the assets folder";
        return false;
    }
    fs::path n = p.lexically_normal();
    // Normalising a relative path leaves ".." only at its front, so the first element decides:
    // "a/../b" becomes "b" and passes, "a/../../b" becomes "../b" and is refused.
    if (n.empty() || *n.begin() == "..") {
        error = "the path leaves the folders documents and assets are read from";
        return false;
    }
    out = std::move(n);
    return true;
}

bool AssetFolders::Contains(const fs::path& path) const {
    const fs::path real = RealPath(path);
    for (const fs::path& f : real_)
        if (IsWithin(real, f)) return true;
    return false;
}

AssetFolders::Result AssetFolders::Resolve(std::string_view ref) const {
    Result r;
    fs::path rel;
    if (!Normalize(ref, rel, r.error)) {
        r.status = Status::Refused;
        return r;
    }
    for (const fs::path& folder : folders_) {
        const fs::path candidate = folder / rel;
        std::error_code ec;
        if (!fs::exists(candidate, ec)) continue;  // a dangling link counts as missing
        const fs::path real = RealPath(candidate);
        bool inside = false;
        // A link from one listed folder into another is accepted. A refusal here ends the search,
        // even if a later folder holds the name.
        for (const fs::path& f : real_) inside = inside || IsWithin(real, f);
        if (!inside) {
            r.status = Status::Refused;
            r.error =
                "the path leads outside the folders documents and assets are read from (through a "
                "link)";
            return r;
        }
        r.status = Status::Found;
        r.path = candidate;
        return r;
    }
    r.status = Status::Missing;
    r.error = "file not found";
    // With no folders there is no place to name, and the path stays empty.
    if (!folders_.empty()) r.path = folders_.front() / rel;
    return r;
}

}  // namespace hw
