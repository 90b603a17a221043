/*
 * Checks that asset references are resolved inside a given list of folders and nowhere else. The
 * fixture builds a small tree on disk with two allowed folders, one outside folder and links
 * between them. The tests then ask for paths that reach a file directly, through dots or through
 * links, and compare the outcome. Both the written path and the place a link really leads to
 * count.
 */
#include "engine/io/AssetFolders.h"

#include <gtest/gtest.h>

#include "IoTestFolder.h"

namespace fs = std::filesystem;

namespace {

using hw::AssetFolders;
using Status = AssetFolders::Status;

class AssetFoldersTest : public IoTestFolder {
  protected:
    void SetUp() override {
        // The base must run first, because the paths below are built from its dir.
        IoTestFolder::SetUp();
        assets = dir / "assets";
        generated = dir / "generated";
        fs::create_directories(assets / "prefabs");
        fs::create_directories(generated / "atlases");
        fs::create_directories(dir / "outside");
        WriteRaw(assets / "prefabs/wall.json", "{}");
        WriteRaw(generated / "atlases/world.json", "{}");
        WriteRaw(dir / "outside/secret.json", "{}");
        // Links that stay inside are fine; links that lead out are not.
        fs::create_symlink(generated / "atlases/world.json", assets / "prefabs/inside-link.json");
        fs::create_symlink(dir / "outside/secret.json", assets / "prefabs/outside-link.json");
        fs::create_symlink(dir / "outside", assets / "elsewhere");
        fs::create_symlink("/etc", assets / "etc");
    }
    fs::path assets, generated;
};

TEST_F(AssetFoldersTest, ReferencesResolveOnlyInsideTheFolders) {
    // Both folders are searched: atlases/world.json exists only under generated and is still
    // found.
    const AssetFolders folders({assets, generated});
    struct Case {
        const char* ref;
        Status status;
        // The expected path has its dots removed but keeps the link's own name, so
        // inside-link.json is not replaced by its target. The folder x in
        // "prefabs/./x/../wall.json" doesn't exist, yet the reference resolves.
        fs::path path;  // for Found
        const char* error;
    } cases[] = {
        {"prefabs/wall.json", Status::Found, assets / "prefabs/wall.json", ""},
        {"prefabs/./x/../wall.json", Status::Found, assets / "prefabs/wall.json", ""},
        {"atlases/world.json", Status::Found, generated / "atlases/world.json", ""},
        {"prefabs/inside-link.json", Status::Found, assets / "prefabs/inside-link.json", ""},
        {"prefabs/none.json", Status::Missing, {}, "file not found"},
        {"../outside/secret.json", Status::Refused, {}, "the path leaves"},
        {"prefabs/../../outside/secret.json", Status::Refused, {}, "the path leaves"},
        {"/etc/passwd", Status::Refused, {}, "absolute paths are not allowed"},
        {"prefabs/outside-link.json", Status::Refused, {}, "the path leads outside"},
        {"elsewhere/secret.json", Status::Refused, {}, "the path leads outside"},
        {"etc/passwd", Status::Refused, {}, "the path leads outside"},
        {"", Status::Refused, {}, "empty path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        AssetFolders::Result r = folders.Resolve(c.ref);
        EXPECT_EQ(r.status, c.status);
        if (c.status == Status::Found) {
            EXPECT_EQ(r.path, c.path);
        }
        // Only the start of the message is compared, so its ending may carry details.
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
    }
}

TEST_F(AssetFoldersTest, ContainsFollowsLinks) {
    const AssetFolders folders({assets});
    EXPECT_TRUE(folders.Contains(assets / "prefabs/wall.json"));
    // A file that doesn't exist yet still counts as inside, so a path can be checked before it is
    // written.
    EXPECT_TRUE(folders.Contains(assets / "prefabs/not-yet.json"));
    // The link itself lies under assets, but its target decides.
    EXPECT_FALSE(folders.Contains(assets / "prefabs/outside-link.json"));
    EXPECT_FALSE(folders.Contains(dir / "assets-other/x.json"));  // a name prefix is not inside
}

}  // namespace
