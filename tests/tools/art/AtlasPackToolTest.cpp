// Runs the real packer and rasterizer on small fixtures in a temporary folder.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Rasterizer.h"
#include "support/ScopedTempDir.h"

// POSIX expects the program itself to declare this variable. Run passes it to posix_spawn so that
// the child sees the same environment as the test.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// googletest builds a new fixture object for each test, so each one starts with its own folder.
// The member order matters: dir is initialised from tmp, so tmp has to be declared first.
class AtlasPackTool : public testing::Test {
  protected:
    void SetUp() override { fs::create_directories(dir / "src" / "sub"); }

    // The rectangle covers the whole canvas, so the picture has no empty margin. The stream is a
    // temporary that closes at the end of the statement, which puts the file on disk before the
    // tool starts. The parent folder must already exist, because ofstream does not create it.
    void WriteSvg(const fs::path& path, int w, int h, const std::string& fill = "#FF0000") {
        std::ofstream(path) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w
                            << "\" height=\"" << h << "\"><rect width=\"" << w << "\" height=\""
                            << h << "\" fill=\"" << fill << "\"/></svg>\n";
    }
    // Gives the tool's exit status, or -1 if it could not be started or was ended by a signal. The
    // extra arguments follow the fixed ones.
    int Run(const std::vector<std::string>& extra) {
        std::vector<std::string> args = {
            HW_ATLASPACK_EXE, "--src", (dir / "src").string(), "--out", (dir / "out").string(),
            "--name",         "test"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        // The pointers refer to the strings held in args, so args must not change from here until
        // the spawn. The null pointer added after the loop marks the end of the list.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    nlohmann::json ReadJson(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        // With exceptions turned off, a missing or malformed file gives a discarded value instead
        // of a throw, so callers test is_discarded first.
        return nlohmann::json::parse(ss.str(), nullptr, false);
    }
    hw::test::ScopedTempDir tmp{"hw-atlaspack"};
    const fs::path dir = tmp.path();
};

TEST_F(AtlasPackTool, NamesRegionsByPathAndAppliesTheSettings) {
    WriteSvg(dir / "src" / "a.svg", 10, 20);
    WriteSvg(dir / "src" / "sub" / "b.svg", 30, 5);
    // The key is the path below src with forward slashes and no extension. With scale 2 the 10x20
    // picture becomes 20x40, and the 30 wide one becomes 60 wide.
    std::ofstream(dir / "src" / "atlas.json")
        << R"({"scale": 2, "regions": {"sub/b": {"pivot": [0.5, 0]}}})";
    ASSERT_EQ(Run({}), 0);
    auto doc = ReadJson(dir / "out" / "test.json");
    ASSERT_FALSE(doc.is_discarded());
    EXPECT_EQ(doc["image"], "test.png");
    ASSERT_TRUE(doc["regions"].contains("a"));
    ASSERT_TRUE(doc["regions"].contains("sub/b"));
    // The scale applies to the pixel size; the pivot only where it was overridden.
    EXPECT_EQ(doc["regions"]["a"]["w"], 20);
    EXPECT_EQ(doc["regions"]["a"]["h"], 40);
    EXPECT_FALSE(doc["regions"]["a"].contains("pivot"));
    EXPECT_EQ(doc["regions"]["sub/b"]["w"], 60);
    EXPECT_EQ(doc["regions"]["sub/b"]["pivot"], nlohmann::json::array({0.5, 0}));
    EXPECT_TRUE(fs::exists(dir / "out" / "test.png"));
}

TEST_F(AtlasPackTool, BadInputFailsWithoutWritingAnAtlas) {
    struct Case {
        const char* what;
        const char* settings;  // null: no settings file
        const char* svgText;   // null: a valid picture
    } cases[] = {
        {"override for a missing picture", R"({"regions": {"nope": {"pivot": [0, 0]}}})", nullptr},
        {"malformed settings", "{not json", nullptr},
        {"bad pivot", R"({"pivot": [1]})", nullptr},
        {"broken svg", nullptr, "<svg this is not"},
    };
    for (const Case& c : cases) {
        // Both folders go before each case, so neither an old settings file nor an atlas from an
        // earlier case can affect the checks.
        fs::remove_all(dir / "src");
        fs::remove_all(dir / "out");
        fs::create_directories(dir / "src");
        if (c.svgText)
            std::ofstream(dir / "src" / "a.svg") << c.svgText;
        else
            WriteSvg(dir / "src" / "a.svg", 8, 8);
        if (c.settings) std::ofstream(dir / "src" / "atlas.json") << c.settings;
        EXPECT_NE(Run({}), 0) << c.what;
        EXPECT_FALSE(fs::exists(dir / "out" / "test.json")) << c.what;
    }
}

// The converter is started with an argument vector: names that a shell would act on
// reach it as plain file names.
TEST_F(AtlasPackTool, FileNamesAreNotInterpretedByAShell) {
    // Pasted unquoted into a shell command, this name would end the command at the semicolon and
    // run touch. The relative paths checked below are looked up in the test's working folder,
    // where such a file would land if the converter inherits that folder.
    fs::path odd = dir / "src" / "a b;touch pwned $(touch pwned2) 'q'.svg";
    WriteSvg(odd, 4, 4);
    fs::path png = dir / "out.png";
    std::string error;
    ASSERT_TRUE(
        atlaspack::RasterizeAll(HW_RSVG_CONVERT, {{odd.string(), png.string(), 1}}, 2, error))
        << error;
    EXPECT_TRUE(fs::exists(png));
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists("pwned2"));
    EXPECT_FALSE(fs::exists(dir / "src" / "pwned"));
}

TEST_F(AtlasPackTool, RasterizerNamesTheFailingPicture) {
    std::string error;
    fs::path missing = dir / "src" / "missing.svg";
    EXPECT_FALSE(atlaspack::RasterizeAll(
        HW_RSVG_CONVERT, {{missing.string(), (dir / "m.png").string(), 1}}, 1, error));
    EXPECT_NE(error.find("missing.svg"), std::string::npos) << error;
    // Without this, the message from the first failure would satisfy the last check. The second
    // call fails for another reason, a converter that does not exist, and only has to leave some
    // message.
    error.clear();
    EXPECT_FALSE(atlaspack::RasterizeAll((dir / "no-such-program").string(),
                                         {{missing.string(), (dir / "m.png").string(), 1}}, 1,
                                         error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
