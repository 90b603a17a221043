// The whole tool on a tiny level set, with a stand-in for the game: a small shell script that
// logs its arguments, one per line, and plays the game's part (a screenshot and a report, or
// the refusal of a level it cannot play). The real game is not needed to check what the tool
// asks of it and what it makes of the answers.

#include "ContactSheet.h"
#include "support/ScopedTempDir.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using contactsheet::SurfacePtr;

const char* const kFakeGame = R"(#!/bin/sh
# One log per call: calls run side by side.
for a in "$@"; do printf '%s\n' "$a" >> "$FAKE_LOG/call.$$"; done
level="$2"; shot=""; report=""
while [ $# -gt 0 ]; do
  case "$1" in
    --screenshot) shot="$2"; shift ;;
    --report) report="$2"; shift ;;
  esac
  shift
done
case "$level" in
  *broken*)
    echo "[12:00:00] [homeward] [info] render: headless" >&2
    echo "levels/normal/broken.json: -: -: file not found" >&2
    echo "homeward: broken.json: the level cannot be played" >&2
    exit 1 ;;
esac
result=win
case "$level" in *sad*) result=lose ;; esac
cp "$FAKE_SHOT" "$shot"
printf '{"result": "%s"}\n' "$result" > "$report"
)";

class ContactSheetRun : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir_ / "root/config");
        fs::create_directories(dir_ / "root/levels/normal");
        fs::create_directories(dir_ / "root/levels/pet");
        fs::create_directories(dir_ / "scripts/normal");
        fs::create_directories(dir_ / "scripts/pet");
        fs::create_directories(dir_ / "tmp");
        // A space in a level's name: it must reach the game as one argument.
        Write("root/config/levels.json",
              R"({"normal": ["levels/normal/a b.json", "levels/normal/plain.json",
                             "levels/normal/broken.json", "levels/normal/sad.json"],
                  "pet": ["levels/pet/p.json"]})");
        for (const char* level : {"normal/a b", "normal/plain", "normal/sad", "pet/p"})
            Write(std::string("root/levels/") + level + ".json", R"({"name": "Named"})");
        for (const char* script : {"normal/a b", "normal/broken", "normal/sad", "pet/p"})
            Write(std::string("scripts/") + script + ".win.json", R"({"strokes": []})");
        Write("fake_homeward", kFakeGame);
        chmod((dir_ / "fake_homeward").c_str(), 0755);

        SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, 54, 96, 32, SDL_PIXELFORMAT_RGBA32));
        SDL_FillRect(shot.get(), nullptr, SDL_MapRGBA(shot->format, 40, 200, 60, 255));
        ASSERT_EQ(IMG_SavePNG(shot.get(), (dir_ / "shot.png").c_str()), 0);
        fs::create_directories(dir_ / "calls");
        setenv("FAKE_LOG", (dir_ / "calls").c_str(), 1);
        setenv("FAKE_SHOT", (dir_ / "shot.png").c_str(), 1);
        // The tool's work folder goes here, so the test can see it is gone afterwards.
        const char* tmp = std::getenv("TMPDIR");
        if (tmp) oldTmp_ = tmp;
        setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
    }
    void TearDown() override {
        if (oldTmp_.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", oldTmp_.c_str(), 1);
    }

    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(dir_ / rel) << text;
    }

    contactsheet::Options MakeOptions() {
        contactsheet::Options o;
        o.homeward = (dir_ / "fake_homeward").string();
        o.assets = dir_ / "assets";
        o.levelsRoot = dir_ / "root";
        o.scripts = dir_ / "scripts";
        o.out = dir_ / "out";
        o.jobs = 3;
        o.layout.cellWidth = 27;
        o.layout.cellHeight = 48;
        o.layout.columns = 3;
        return o;
    }

    /// Each call of the stand-in: its arguments after the program name.
    std::vector<std::vector<std::string>> Calls() {
        std::vector<std::vector<std::string>> calls;
        for (const auto& e : fs::directory_iterator(dir_ / "calls")) {
            calls.emplace_back();
            std::ifstream in(e.path());
            std::string line;
            while (std::getline(in, line)) calls.back().push_back(line);
        }
        return calls;
    }

    hw::test::ScopedTempDir tmp_{"hw-contactsheet-test"};
    const fs::path dir_ = tmp_.path();
    std::string oldTmp_;
};

bool HasArgs(const std::vector<std::string>& call, const std::vector<std::string>& seq) {
    return std::search(call.begin(), call.end(), seq.begin(), seq.end()) != call.end();
}

TEST_F(ContactSheetRun, PlaysEachLevelFromItsStartAndWithItsWinScript) {
    // Pictures from an earlier run of levels that no longer prove are not kept.
    fs::create_directories(dir_ / "out/normal");
    Write("out/normal/plain.png", "old");
    Write("out/normal/broken.png", "old");
    std::ostringstream err;
    int status = contactsheet::RunContactSheet(MakeOptions(), err);
    EXPECT_EQ(status, 1) << "a broken level, a missing script and a lost win fail the run";

    // Five starts (broken included) and a win run for each of the four scripts.
    auto calls = Calls();
    ASSERT_EQ(calls.size(), 9u) << err.str();
    const std::string aLevel = (dir_ / "root/levels/normal/a b.json").string();
    int starts = 0, wins = 0, pets = 0;
    for (const auto& call : calls) {
        ASSERT_GE(call.size(), 2u);
        EXPECT_EQ(call[0], "play-level");
        bool start = HasArgs(call, {"--max-frames", "30"});
        bool pet = call[1].find("/levels/pet/") != std::string::npos;
        starts += start;
        wins += !start;
        pets += pet;
        EXPECT_EQ(HasArgs(call, {"--mode", "pet"}), pet) << call[1];
        EXPECT_TRUE(HasArgs(call, {"--assets", (dir_ / "assets").string()}));
        if (call[1] == aLevel && !start) {
            EXPECT_TRUE(HasArgs(call, {"--input", (dir_ / "scripts/normal/a b.win.json").string()}))
                << "the level path with a space arrived whole, and so did its script";
        }
    }
    EXPECT_EQ(starts, 5);
    EXPECT_EQ(wins, 4);
    EXPECT_EQ(pets, 2);

    // Pictures after the win scripts, full size; none for a level that did not run.
    for (const char* rel : {"out/normal/a b.png", "out/normal/sad.png", "out/pet/p.png"}) {
        SurfacePtr png(IMG_Load((dir_ / rel).c_str()));
        ASSERT_TRUE(png) << rel;
        EXPECT_EQ(png->w, 54);
        EXPECT_EQ(png->h, 96);
    }
    EXPECT_FALSE(fs::exists(dir_ / "out/normal/broken.png"));
    EXPECT_FALSE(fs::exists(dir_ / "out/normal/plain.png"));

    SurfacePtr sheet(IMG_Load((dir_ / "out/normal_start.png").c_str()));
    ASSERT_TRUE(sheet);
    contactsheet::SheetLayout l = MakeOptions().layout;
    EXPECT_EQ(sheet->w, l.SheetWidth(4));
    EXPECT_EQ(sheet->h, l.SheetHeight(4));
    // Cells in list order; the failed ones (plain, broken, sad) are marked red.
    auto redAt = [&](int cell) {
        SDL_Rect cap = l.CaptionRect(cell);
        SurfacePtr rgba(SDL_ConvertSurfaceFormat(sheet.get(), SDL_PIXELFORMAT_RGBA32, 0));
        const auto* p =
            static_cast<const Uint8*>(rgba->pixels) + cap.y * rgba->pitch + (cap.x + cap.w / 2) * 4;
        return p[0] > 200 && p[1] < 100 && p[2] < 100;
    };
    EXPECT_FALSE(redAt(0));
    EXPECT_TRUE(redAt(1));
    EXPECT_TRUE(redAt(2));
    EXPECT_TRUE(redAt(3));
    ASSERT_TRUE(fs::exists(dir_ / "out/pet_start.png"));
    EXPECT_FALSE(fs::exists(dir_ / "out/bonus_start.png.tmp"));

    // One line per problem, naming the level and saying what went wrong.
    std::string text = err.str();
    EXPECT_NE(text.find("levels/normal/broken.json: start run failed: exit status 1: "
                        "levels/normal/broken.json: -: -: file not found"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("levels/normal/plain.json: no win script"), std::string::npos) << text;
    EXPECT_NE(text.find("levels/normal/sad.json: win script ends with result 'lose'"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("a b.json"), std::string::npos) << "the good level is not reported";

    EXPECT_TRUE(fs::is_empty(dir_ / "tmp")) << "every run's folder is removed";
}

TEST_F(ContactSheetRun, ChosenListsOnlyAndAllGoodIsSuccess) {
    contactsheet::Options o = MakeOptions();
    o.lists = {"pet"};
    std::ostringstream err;
    EXPECT_EQ(contactsheet::RunContactSheet(o, err), 0) << err.str();
    EXPECT_EQ(Calls().size(), 2u);
    EXPECT_TRUE(fs::exists(dir_ / "out/pet_start.png"));
    EXPECT_FALSE(fs::exists(dir_ / "out/normal_start.png"));
}

TEST_F(ContactSheetRun, GameThatCannotStartIsReportedPerLevel) {
    contactsheet::Options o = MakeOptions();
    o.homeward = (dir_ / "no_such_program").string();
    o.lists = {"pet"};
    std::ostringstream err;
    EXPECT_EQ(contactsheet::RunContactSheet(o, err), 1);
    EXPECT_NE(err.str().find("levels/pet/p.json: start run failed: cannot start"),
              std::string::npos)
        << err.str();
    EXPECT_TRUE(fs::exists(dir_ / "out/pet_start.png")) << "the sheet still shows the failure";
}

}  // namespace
