// The art check names the file, skin, slot and region of art that would draw nothing, and the
// file of a skeleton or effect that does not load.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ArtCheck.h"
#include "support/ScopedTempDir.h"

namespace hw::app {
namespace {

namespace fs = std::filesystem;

TEST(ArtCheckTest, ReportsMissingRegionsAndBrokenFiles) {
    hw::test::ScopedTempDir tmp("hw-artcheck");
    const fs::path& root = tmp.path();
    fs::create_directories(root / "assets/skeletons");
    fs::create_directories(root / "assets/effects");
    fs::create_directories(root / "gen/atlases");
    std::ofstream(root / "gen/atlases/a.json")
        << R"({"image": "a.png", "regions": {"body": {"x": 0, "y": 0, "w": 4, "h": 4}}})";
    std::ofstream(root / "assets/skeletons/ok.json") << R"({
      "bones": [{"name": "root"}],
      "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
      "skins": {"default": {"body": {"body": {"region": "body"}}},
                "red": {"body": {"body": {"region": "red_body"}}}}})";
    std::ofstream(root / "assets/skeletons/broken.json")
        << R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "nobody"}]})";
    // Adds nothing to the count, so the check has to pass over the index although it lies among
    // the skeletons.
    std::ofstream(root / "assets/skeletons/index.json") << R"({"sets": []})";  // not a skeleton
    std::ofstream(root / "assets/effects/fx.json") << R"({"region": "spark"})";

    std::ostringstream out;
    size_t problems = CheckArt(root / "assets", root / "gen", nullptr, out);
    const std::string text = out.str();
    EXPECT_EQ(problems, 3u) << text;
    EXPECT_NE(text.find("skeletons/ok.json: skin 'red': slot 'body': region 'red_body' is not in "
                        "any atlas"),
              std::string::npos)
        << text;
    // The dashes stand where a skin and slot would be named: a skeleton that fails to load has
    // neither to report.
    EXPECT_NE(text.find("skeletons/broken.json: -: -: "), std::string::npos) << text;
    EXPECT_NE(text.find("nobody"), std::string::npos) << text;
    EXPECT_NE(text.find("effects/fx.json: effect: region: 'spark'"), std::string::npos) << text;
}

}  // namespace
}  // namespace hw::app
