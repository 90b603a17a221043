/*
 * Turns argv into one run of the program. A CLI11 parser fills local option values, then the
 * subcommand that was parsed picks the record, assets, level or play-level handler, and with no
 * subcommand the game itself runs. Shared options sit on the top-level parser, and each handler
 * gets just the ones passed to it. The screen size and the focus list stay text here; RunGame
 * parses both before it builds the Application, so a bad value ends the run early. The handler's
 * return value becomes the exit status.
 */
#include "app/CommandLine.h"

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/AssetsCheck.h"
#include "app/PlayLevel.h"
#include "app/RecordCommand.h"
#include "engine/runtime/AppFocus.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/EngineAssets.h"
#include "engine/runtime/Logging.h"
#include "game/gameplay/LevelCheck.h"
#include "game/startup/GameSetup.h"
#include "game/toolkit/Services.h"

namespace hw::app {

namespace {

// The shared options as typed. An empty string means the option was not given; a seed of 0 cannot
// say that, so RunGame takes a separate flag for it.
struct Options {
    bool headless = false;
    int frames = 0;
    bool fixedDt = false;
    uint32_t seed = 0;
    std::string dataDir;
    std::string assetsDir;
    std::string screen;
    std::string screenshot;
    std::string audioOut;
    bool debugColliders = false;
    std::string focus;
};

// A scripted change of the app's focus: at the start of `frame`, to the foreground or not.
struct FocusChange {
    int frame;
    bool foreground;
};

// "bg@300,fg@900" (also "background@", "foreground@"): frames counted from 0.
bool ParseFocus(const std::string& text, std::vector<FocusChange>& out) {
    // Each pass takes the text up to the next comma. For "bg@300,fg@900" the first item ends at 6
    // and `start` becomes 7; the second finds no comma, ends at 13, and `start` becomes 14, which
    // stops the loop. An empty item between commas has no '@' and fails.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(start, end - start);
        const size_t at = item.find('@');
        if (at == std::string::npos) return false;
        const std::string what = item.substr(0, at), frame = item.substr(at + 1);
        FocusChange c{0, false};
        if (what == "fg" || what == "foreground")
            c.foreground = true;
        else if (what != "bg" && what != "background")
            return false;
        // Nine digits at most keep the value under 1,000,000,000, which fits an int, so std::stoi
        // below cannot throw.
        if (frame.empty() || frame.size() > 9) return false;
        for (char ch : frame)
            if (ch < '0' || ch > '9') return false;
        c.frame = std::stoi(frame);
        out.push_back(c);
        start = end + 1;
    }
    // Empty text gets here without an entry and fails, which is why RunGame skips the parse when
    // --focus was not given.
    return !out.empty();
}

// "WxH" with both sides 1..16384 (a bigger surface could not be allocated anyway).
bool ParseScreen(const std::string& text, int& w, int& h) {
    // Splits at the first 'x': "1080x1920" gives 1080 and 1920, while "10x20x30" fails because its
    // second part, "20x30", is not all digits.
    size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    // Five digits are enough for 16384 and keep std::stoi in range; signs and spaces are refused
    // by the digit test.
    auto number = [](const std::string& s, int& out) {
        if (s.empty() || s.size() > 5) return false;
        for (char c : s)
            if (c < '0' || c > '9') return false;
        out = std::stoi(s);
        return out >= 1 && out <= 16384;
    };
    return number(text.substr(0, x), w) && number(text.substr(x + 1), h);
}

// Options that belong to play-level alone; the initial values hold when an option is left out. The
// shared ones it also uses are added when the command is dispatched.
struct PlayLevelArgs {
    std::string level, input, report;
    std::string mode = "normal";
    int skin = 0;
    int maxFrames = 3600;
};

int RunGame(const Options& opt, bool seedGiven) {
    ApplicationOptions ao;
    ao.headless = opt.headless;
    ao.frames = opt.frames;
    ao.fixedDt = opt.fixedDt;
    // Left unset without --seed, so that an explicit 0 still counts as a chosen seed.
    if (seedGiven) ao.seed = opt.seed;
    ao.dataDir = opt.dataDir;
    if (!opt.assetsDir.empty()) ao.assetsDir = opt.assetsDir;
    // Parses straight into `ao`. A failure may leave the width already written, but the function
    // returns before `ao` is used.
    if (!opt.screen.empty() && !ParseScreen(opt.screen, ao.screenWidth, ao.screenHeight)) {
        spdlog::error("--screen: expected WxH with both sides 1..16384, got '{}'", opt.screen);
        return kExitFailure;
    }
    ao.screenshotPath = opt.screenshot;
    ao.audioOutPath = opt.audioOut;
    ao.debugColliders = opt.debugColliders;
    std::vector<FocusChange> focus;
    if (!opt.focus.empty() && !ParseFocus(opt.focus, focus)) {
        spdlog::error("--focus: expected a list like 'bg@300,fg@900', got '{}'", opt.focus);
        return kExitFailure;
    }
    Application app(ao);
    InstallGame(app);
    if (!focus.empty())
        // Between frames, as the window's focus events come.
        app.SetBeforeFrame([focus](Application&, int frame) {
            // The whole list is scanned every frame, so entries need not be sorted, and two for
            // the same frame fire in the order they were written. The callback holds its own copy
            // of the list.
            for (const FocusChange& c : focus)
                if (c.frame == frame) AppFocus::Notify(c.foreground);
        });
    // The status is kept so that the services can be reset after the run but before `app` is
    // destroyed on return.
    const int status = app.Run();
    Services::Reset();
    return status;
}

// `level check FILE...`: one line per problem; exit 1 when any level cannot be played.
int RunLevelCheck(const std::string& assetsRoot, const std::vector<std::string>& files,
                  std::ostream& out) {
    bool ok = true;
    for (const std::string& file : files) {
        std::vector<std::string> lines;
        // A failing file does not stop the loop: the remaining files are still checked and their
        // lines printed.
        if (!CheckLevelAsGiven(file, assetsRoot, lines)) ok = false;
        for (const std::string& line : lines) out << line << "\n";
    }
    return ok ? 0 : kExitFailure;
}

// Takes the fallback from a fresh ApplicationOptions, so the check commands and the game share one
// default folder.
std::string DefaultAssetsDir(const Options& opt) {
    return opt.assetsDir.empty() ? ApplicationOptions{}.assetsDir.string() : opt.assetsDir;
}

}  // namespace

// CLI11 writes through references to the locals bound below, so they must stay in scope until the
// parse is done, and their values mean nothing before it.
int RunCommandLine(int argc, char** argv) {
    LogToStderr();
    CLI::App app{"Homeward: draw each crowd's way home."};
    app.fallthrough();  // the shared options may also follow a command
    // No command at all is valid and starts the game; two commands in one call are an error.
    app.require_subcommand(0, 1);
    Options opt;
    app.add_option("--data-dir", opt.dataDir, "data folder (default: $XDG_DATA_HOME/homeward)");
    // The option's handle is kept to ask after the parse whether it was given.
    auto* seed = app.add_option("--seed", opt.seed, "seed of the random generator");
    app.add_option("--screen", opt.screen,
                   "simulated screen WxH in pixels (headless default 1080x1920)");
    app.add_option("--assets", opt.assetsDir, "folder of the authored files (development)");
    auto* headless = app.add_flag("--headless", opt.headless, "run without a display");
    auto* frames = app.add_option("--frames", opt.frames, "frames to run (headless: required)")
                       ->check(CLI::NonNegativeNumber);
    // --headless without --frames is refused, as nobody could close such a run; --frames alone is
    // fine.
    headless->needs(frames);
    app.add_flag("--fixed-dt", opt.fixedDt, "step the clock by exactly 1/60 s per frame");
    app.add_option("--screenshot", opt.screenshot, "write the last frame as this PNG");
    app.add_option("--audio-out", opt.audioOut, "headless: write the sound as this WAV");
    app.add_flag("--debug-colliders", opt.debugColliders, "draw collider outlines over the frame");
    app.add_option("--focus", opt.focus,
                   "scripted app focus changes by frame, e.g. 'bg@300,fg@900' (headless runs)");

    // record dump FILE.vp | record write IN.json OUT.vp
    auto* record = app.add_subcommand("record", "save records: dump to JSON, write from JSON");
    // A bare "record" is a parse error. Without this it would match no handler below and start the
    // game; "assets" and "level" have the same rule for the same reason.
    record->require_subcommand(1);
    std::string dumpFile, writeIn, writeOut;
    auto* dump = record->add_subcommand("dump", "print a save record as one JSON object");
    dump->add_option("FILE", dumpFile, "record file (.vp)")->required();
    auto* write = record->add_subcommand("write", "write a save record from JSON");
    write->add_option("IN", writeIn, "JSON file")->required();
    write->add_option("OUT", writeOut, "record file to write (.vp)")->required();

    // assets check [FILE...]
    auto* assets = app.add_subcommand("assets", "authored data tools");
    assets->require_subcommand(1);
    std::vector<std::string> checkFiles;
    auto* assetsCheck =
        assets->add_subcommand("check", "list every problem in the authored documents");
    // Not required: an empty list makes RunAssetsCheck use its default documents and also check
    // the config, levels and art.
    assetsCheck->add_option("FILE", checkFiles, "documents to check (default: all)");

    // play-level LEVEL --input SCRIPT --report OUT (--screenshot, --data-dir and --screen are
    // the shared options).
    PlayLevelArgs play;
    auto* playLevel =
        app.add_subcommand("play-level", "play a level headless from a pointer script");
    playLevel->add_option("LEVEL", play.level, "level file")->required();
    playLevel->add_option("--input", play.input, "pointer script (JSON)")->required();
    playLevel->add_option("--report", play.report, "report file to write (JSON)")->required();
    playLevel->add_option("--mode", play.mode, "normal or pet")
        ->check(CLI::IsMember({"normal", "pet"}));
    playLevel->add_option("--skin", play.skin, "skin number")->check(CLI::NonNegativeNumber);
    playLevel->add_option("--max-frames", play.maxFrames, "frames before giving up (default 3600)")
        ->check(CLI::PositiveNumber);
    auto* level = app.add_subcommand("level", "level file tools");
    level->require_subcommand(1);
    std::vector<std::string> levelFiles;
    auto* levelCheck = level->add_subcommand("check", "list every problem in level files");
    levelCheck->add_option("FILE", levelFiles, "level files")->required();

    // The macro returns from this function on a parse error or --help, so everything below sees a
    // complete, valid parse.
    CLI11_PARSE(app, argc, argv);
    const bool seedGiven = seed->count() > 0;

    // At most one of these can be parsed, given the limits on subcommands above, so the order of
    // the tests does not matter.
    if (dump->parsed()) return RunRecordDump(dumpFile);
    if (write->parsed()) return RunRecordWrite(writeIn, writeOut);
    if (assetsCheck->parsed())
        return RunAssetsCheck(DefaultAssetsDir(opt), DefaultGeneratedDir(), checkFiles, std::cout);
    if (levelCheck->parsed()) return RunLevelCheck(DefaultAssetsDir(opt), levelFiles, std::cout);
    if (playLevel->parsed()) {
        // Joins the command's own arguments with the shared options it honours. Others, such as
        // --seed, --frames and --focus, are accepted by the parser but not passed on.
        PlayLevelOptions po;
        po.level = play.level;
        po.input = play.input;
        po.report = play.report;
        po.mode = play.mode;
        po.skin = play.skin;
        po.maxFrames = play.maxFrames;
        po.screenshot = opt.screenshot;
        po.debugColliders = opt.debugColliders;
        po.dataDir = opt.dataDir;
        po.assetsDir = opt.assetsDir;
        // Passed on as raw text; ParseScreen has not looked at it on this path.
        po.screen = opt.screen;
        return RunPlayLevel(po);
    }
    return RunGame(opt, seedGiven);
}

}  // namespace hw::app
