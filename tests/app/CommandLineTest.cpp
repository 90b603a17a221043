// The homeward command line, run as a subprocess the way scripts and tools call it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AssetsCheck.h"
#include "support/StartupRig.h"
#include "support/ScopedTempDir.h"

namespace {

namespace fs = std::filesystem;

using hw::test::ScopedTempDir;

// Makes one shell word of any text. A single-quoted string cannot contain a quote, so each one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A file that cannot be opened reads as "", so a test that needs the file has to check its size or
// existence.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// a program started afterwards looks for it.
void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

struct Result {
    // Stays -1 when the command did not exit normally, which keeps it apart from the 0 and 1 the
    // tests expect.
    int status = -1;
    std::string out, err;
};

// Runs homeward with `args` (each quoted) and a private data folder unless the args name one.
Result Homeward(const ScopedTempDir& dir, const std::vector<std::string>& args) {
    // The dummy drivers let SDL start without a display or a sound device.
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + Quote(HW_HOMEWARD_EXE);
    bool hasDataDir = false;
    for (const std::string& a : args) hasDataDir |= a == "--data-dir";
    // Goes before the caller's arguments, and so before a subcommand such as "assets". The tests
    // can prepare this same folder in advance, as the app open ad test does with the consent.
    if (!hasDataDir) cmd += " --data-dir " + Quote((dir / "data").string());
    for (const std::string& a : args) cmd += " " + Quote(a);
    // The two streams go to separate files, because the tests check which one a message went to. A
    // second run in the same folder overwrites them, which is why Result keeps copies of the text.
    cmd +=
        " >" + Quote((dir / "stdout.txt").string()) + " 2>" + Quote((dir / "stderr.txt").string());
    int raw = std::system(cmd.c_str());
    Result r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Slurp(dir / "stdout.txt");
    r.err = Slurp(dir / "stderr.txt");
    return r;
}

// Empty lines are dropped, so the size of the result is the number of lines that say something.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

TEST(CommandLineTest, HeadlessRunWritesTheScreenshotAndSound) {
    ScopedTempDir dir;
    Result r = Homeward(dir, {"--headless", "--frames", "6", "--fixed-dt", "--seed", "42",
                              "--screen", "1080x2400", "--screenshot", (dir / "shot.png").string(),
                              "--audio-out", (dir / "out.wav").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.empty()) << "the log goes to stderr: " << r.out;
    EXPECT_NE(r.err.find("seed 42"), std::string::npos) << "the seed is logged";
    // PNG header: the IHDR width and height, big-endian, at bytes 16..23.
    std::string png = Slurp(dir / "shot.png");
    // Stops here if the file is missing or cut short, since the reads below index up to byte 23.
    // The first 16 bytes are the 8-byte signature and the length and type of the first chunk.
    ASSERT_GE(png.size(), 24u);
    // Each char passes through uint8_t first, because a signed char above 0x7f would spread its
    // sign over the higher bytes. The width 1080 is stored as 00 00 04 38, which gives 4 * 256 +
    // 56.
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
               (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 1080u);
    EXPECT_EQ(be32(20), 2400u);
    EXPECT_TRUE(fs::exists(dir / "out.wav"));
}

TEST(CommandLineTest, BadOptionsExitNonZeroWithAMessage) {
    // Each case pairs arguments with the text that must appear in the error, mostly the option at
    // fault. The screen "0x100" is a width of zero, not a hexadecimal number, and "bg@1,fg" has a
    // good first entry, so the whole focus list has to be checked.
    const struct {
        std::vector<std::string> args;
        const char* expected;  // in stderr
    } cases[] = {
        {{"--headless"}, "--frames"},
        {{"--headless", "--frames", "-1"}, "--frames"},
        {{"--headless", "--frames", "2", "--screen", "1080"}, "--screen"},
        {{"--headless", "--frames", "2", "--screen", "0x100"}, "--screen"},
        {{"--headless", "--frames", "2", "--screen", "1080x1920x3"}, "--screen"},
        {{"--headless", "--frames", "2", "--seed", "minus"}, "--seed"},
        {{"--no-such-option"}, "no-such-option"},
        {{"--frames", "2", "--audio-out", "x.wav"}, "--audio-out needs --headless"},
        {{"--headless", "--frames", "2", "--focus", "sideways@3"}, "--focus"},
        {{"--headless", "--frames", "2", "--focus", "bg@"}, "--focus"},
        {{"--headless", "--frames", "2", "--focus", "bg@1,fg"}, "--focus"},
    };
    for (const auto& c : cases) {
        ScopedTempDir dir;
        Result r = Homeward(dir, c.args);
        EXPECT_NE(r.status, 0) << c.args.back();
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.args.back() << "\n" << r.err;
    }
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // Moves on by one character after a match, so overlapping matches count too: "aa" is found
    // twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(CommandLineTest, AScriptedReturnToTheForegroundShowsAnAppOpenAd) {
    // The launch ad shows once one loads and closes itself a second after its countdown; the
    // next one waits for the app to come back, 20 s into the run.
    ScopedTempDir dir;
    // Ads start once the consent popup was answered: here at an earlier start.
    hw::test::GiveConsentBefore(dir / "data");
    // The return at frame 1200 is the 20 s mark, at 60 frames a second. The app leaves 100 frames
    // earlier, and the 30 frames after the return, half a second, are what the second ad has to
    // appear in.
    Result r = Homeward(dir, {"--headless", "--frames", "1230", "--fixed-dt", "--screen",
                              "108x192", "--focus", "bg@1100,fg@1200"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Exactly one trip to the background and back, so the second ad below can be put down to that
    // single return.
    EXPECT_EQ(Count(r.err, "App state changed to Background"), 1u) << r.err;
    EXPECT_EQ(Count(r.err, "App state changed to Foreground"), 1u);
    // One at launch and one on the return.
    EXPECT_EQ(Count(r.err, "Displayed app open ad"), 2u) << r.err;
}

TEST(CommandLineTest, MalformedSceneDocumentGivesANamedErrorAndNoCrash) {
    ScopedTempDir dir;
    fs::create_directories(dir / "assets");
    // The showcase is copied whole, so the skeleton file named in the scene below is the one
    // reference made to be missing.
    fs::copy(fs::path(HW_ASSETS_DIR) / "showcase", dir / "assets" / "showcase",
             fs::copy_options::recursive);
    // The game starts from its loading scene; a broken one must be named, not crash the run.
    fs::create_directories(dir / "assets" / "scenes");
    Write(
        dir / "assets" / "scenes" / "loading.json",
        R"({"objects": [{"id": "hero", "components": [{"type": "SkeletonAnimation", "skeletonData": "showcase/art/missing.json"}]}]})");
    Result r = Homeward(dir, {"--assets", (dir / "assets").string(), "--headless", "--frames", "3",
                              "--screenshot", (dir / "shot.png").string()});
    // Exactly 1 and not just non-zero: a run ended by a crash would give another status.
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("cannot start"), std::string::npos) << r.err;
    // The message leads from the document to the object, then to the component and its field.
    EXPECT_NE(r.err.find("scenes/loading.json: hero: SkeletonAnimation.skeletonData:"),
              std::string::npos)
        << r.err;
    // The run has to give up before it draws, so the requested screenshot is never written.
    EXPECT_FALSE(fs::exists(dir / "shot.png"));
}

TEST(CommandLineTest, AssetsCheckListsEachProblemAsFileObjectFieldProblem) {
    ScopedTempDir dir;
    const fs::path bad = dir / "bad.json";
    // Object "a" has one fault, "b" has two and "c" has one, four in all. The two on "b" show that
    // an unknown component does not stop the check of the same object's layer.
    Write(bad, R"({"objects": [
        {"id": "a", "components": [{"type": "SpriteRenderer", "color": [2, 0, 0]}]},
        {"id": "b", "components": [{"type": "NoSuchThing"}], "layer": "Nowhere"},
        {"id": "c", "components": [{"type": "TextMesh", "hAlign": "middle"}]}
    ]})");
    Result r = Homeward(dir, {"assets", "check", bad.string()});
    EXPECT_EQ(r.status, 1);
    std::vector<std::string> lines = Lines(r.out);
    const std::string f = bad.string();
    const std::vector<std::string> expected = {
        f + ": a: SpriteRenderer.color: colour components are 0..1",
        f + ": b: components[0]: unknown component type 'NoSuchThing'",
        f + ": b: layer: unknown layer 'Nowhere'",
    };
    for (const std::string& e : expected)
        EXPECT_NE(std::find(lines.begin(), lines.end(), e), lines.end()) << "missing: " << e << "\n"
                                                                         << r.out;
    bool enumLine = false;
    // Compared by its beginning only, which leaves open what the message says after the bad value.
    // For the other three the whole line must match.
    for (const std::string& l : lines)
        enumLine |= l.rfind(f + ": c: TextMesh.hAlign: unknown value 'middle'", 0) == 0;
    EXPECT_TRUE(enumLine) << r.out;
    // No line beyond the four expected, so one fault does not cause follow-up messages.
    EXPECT_EQ(lines.size(), 4u) << r.out;
}

TEST(CommandLineTest, AssetsCheckNamesTheScreensMissingReferences) {
    ScopedTempDir dir;
    const fs::path doc = dir / "screens.json";
    // The victory screen sets only optionBtns, to a child that exists; the other two components
    // set nothing. The list below is a selection, as the number of lines is not checked.
    Write(doc, R"({"objects": [
        {"id": "victory", "components": [{"type": "VictoryUI", "optionBtns": ["btn"]}],
         "children": [{"id": "btn"}]},
        {"id": "lose", "components": [{"type": "LoseUI"}]},
        {"id": "coins", "components": [{"type": "CoinManager"}]}
    ]})");
    Result r = Homeward(dir, {"assets", "check", doc.string()});
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> lines = Lines(r.out);
    const std::string f = doc.string();
    for (const std::string& e :
         {f + ": victory: VictoryUI.panel: not set",
          f + ": victory: VictoryUI.bonusCoinText: not set",
          f + ": victory: VictoryUI.winPS: not set", f + ": lose: LoseUI.skipBtn: not set",
          f + ": lose: LoseUI.(first child): no panel",
          f + ": coins: CoinManager.coinPrefab: not set"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), e), lines.end()) << "missing: " << e << "\n"
                                                                         << r.out;
    // A reference that resolves must not be reported, so the field may not appear in any line.
    for (const std::string& l : lines) EXPECT_EQ(l.find("optionBtns"), std::string::npos) << l;
}

TEST(CommandLineTest, AssetsCheckPassesTheShippedAssetsAndFailsOnUnreadableFiles) {
    ScopedTempDir dir;
    // With no path given the check takes its own list of documents, and success prints nothing at
    // all.
    Result ok = Homeward(dir, {"assets", "check"});
    EXPECT_EQ(ok.status, 0) << ok.out << ok.err;
    EXPECT_TRUE(ok.out.empty()) << ok.out;

    Result missing = Homeward(dir, {"assets", "check", (dir / "absent.json").string()});
    EXPECT_EQ(missing.status, 1);
    ASSERT_EQ(Lines(missing.out).size(), 1u) << missing.out;
    // A file that cannot be read has no object or field to name, so both places hold a dash.
    EXPECT_EQ(Lines(missing.out)[0].rfind((dir / "absent.json").string() + ": -: -: ", 0), 0u)
        << missing.out;
}

TEST(CommandLineTest, DefaultCheckListCoversScenesPrefabsAndTheShowcaseOnly) {
    ScopedTempDir dir;
    Write(dir / "scenes" / "menu" / "main.json", "{}");
    Write(dir / "prefabs" / "walker.json", "{}");
    Write(dir / "showcase" / "showcase.json", "{}");
    Write(dir / "showcase" / "art" / "atlas.json", "{}");  // not a scene: left to its own loader
    Write(dir / "levels" / "level1.json", "{}");
    Write(dir / "scenes" / "notes.txt", "");
    // Calls the function directly, without starting the program. Comparing whole vectors also
    // fixes the order and the form of the paths: relative to the assets folder and sorted. The
    // atlas, the level and the text file must stay out.
    EXPECT_EQ((std::vector<std::string>{"prefabs/walker.json", "scenes/menu/main.json",
                                        "showcase/showcase.json"}),
              hw::app::DefaultCheckedDocuments(dir.path()));
}

TEST(CommandLineTest, LevelCheckNamesEachBrokenFileAsGivenAndFails) {
    ScopedTempDir dir;
    // Valid JSON that is not a level, next to a path that does not exist: the check has to go on
    // after one bad file and report the other.
    Write(dir / "sub" / "nolevel.json", R"({"name": "empty"})");
    const std::string absent = (dir / "absent.json").string();
    const std::string nolevel = (dir / "sub" / "nolevel.json").string();
    Result r = Homeward(dir, {"level", "check", absent, nolevel});
    EXPECT_EQ(r.status, 1);
    // Each problem line starts with the path the file was named by, folders and all.
    std::istringstream lines(r.out);
    int forAbsent = 0, forNoLevel = 0;
    for (std::string line; std::getline(lines, line);) {
        // The comparison adds 1 when the line begins with that path and 0 otherwise.
        forAbsent += line.rfind(absent + ": ", 0) == 0;
        forNoLevel += line.rfind(nolevel + ": ", 0) == 0;
        EXPECT_TRUE(line.rfind(absent + ": ", 0) == 0 || line.rfind(nolevel + ": ", 0) == 0)
            << line;
    }
    // An absent file gives one problem and no more, while a file without a level may be short of
    // several things.
    EXPECT_EQ(forAbsent, 1) << r.out;
    EXPECT_GE(forNoLevel, 1) << r.out;
}

TEST(CommandLineTest, PlayLevelParsesItsOptionsAndRefusesAMissingLevel) {
    // The first case has just the input and report options, the second adds the optional ones. No
    // test folder gets a level.json, so both must fail on the level itself; an option that was
    // refused would not give the "cannot be played" message.
    const std::vector<std::vector<std::string>> cases = {
        {"play-level", "level.json", "--input", "s.json", "--report", "r.json"},
        {"play-level", "level.json", "--input", "s.json", "--report", "r.json", "--mode", "pet",
         "--skin", "3", "--max-frames", "100", "--screenshot", "x.png"},
    };
    for (const auto& args : cases) {
        ScopedTempDir dir;
        Result r = Homeward(dir, args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_NE(r.err.find("level.json"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("cannot be played"), std::string::npos) << r.err;
    }
}

TEST(CommandLineTest, RecordCommandsReachTheRecordTools) {
    ScopedTempDir dir;
    Result dump = Homeward(dir, {"record", "dump", (dir / "absent.vp").string()});
    EXPECT_EQ(dump.status, 1);
    EXPECT_NE(dump.err.find("absent.vp: cannot read the file"), std::string::npos) << dump.err;

    // A readable file with the wrong content takes a different path from the absent one: the error
    // gives the byte position where reading failed, and nothing of the record reaches stdout.
    Write(dir / "garbage.vp", "not a record");
    Result bad = Homeward(dir, {"record", "dump", (dir / "garbage.vp").string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("at byte"), std::string::npos) << bad.err;
    EXPECT_TRUE(bad.out.empty());

    // One file name is too few for "write"; here any non-zero status will do.
    Result usage = Homeward(dir, {"record", "write", "only-one.json"});
    EXPECT_NE(usage.status, 0);
}

}  // namespace
