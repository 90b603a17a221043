/*
 * Plays the levels named in config/levels.json through the game as child processes and turns the
 * results into one captioned sheet per list, plus a full-size picture for each win script run.
 * ReadLevels builds the LevelEntry records, RunContactSheet derives up to two runs from each, and
 * TakeResult, called as each run ends, puts the picture or the problem back into its entry. The
 * vectors of runs and jobs are filled in step, so a job's index also finds its run and through it
 * the level. Problems gather in the entries until the sheets are composed, after the last run has
 * ended.
 */
#include "ContactSheet.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <stdlib.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "Runner.h"
#include "engine/data/JsonFile.h"
#include "engine/render/TextRenderer.h"

namespace contactsheet {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kCaptionPixelSize = 15;

// What went wrong with a level: a few words for its caption, the whole story for the log.
struct Problem {
    std::string caption;
    std::string message;
};

// One line of a level list, filled by ReadLevels and completed by TakeResult. An empty file marks
// an entry that was not a path: it gets no runs but still takes a cell. An empty winScript means
// there is no win run.
struct LevelEntry {
    std::string list;
    std::string entry;  // as written in the level list
    fs::path file;      // absolute
    // File name without folder or last extension, so "levels/a.json" gives "a"; it names both the
    // win script and the win picture.
    std::string stem;
    std::string name;  // the level document's "name", when it could be read
    fs::path winScript;
    std::vector<Problem> problems;
    // Stays null, which draws a blank cell, unless the start run delivers a readable screenshot.
    SurfacePtr picture;
};

enum class RunKind { Start, Win };

// One planned launch. The level is held as an index into the levels vector, which no longer grows
// once runs are planned.
struct PlayRun {
    size_t level;
    RunKind kind;
    fs::path dir;
};

// The game's own problem lines, without its log lines ("[time] [homeward] [level] ...").
std::vector<std::string> ProblemLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        // Indentation is skipped only for the test and kept in the stored line. Counting '\r' as
        // blank drops the empty lines of CRLF text too.
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '[') continue;
        lines.push_back(line);
    }
    return lines;
}

// Tells a failed run in one line for the log. Status 2 with three problem lines reads "exit status
// 2: <first line> (+2 more lines)".
std::string FailureText(const RunOutcome& o) {
    if (!o.started) return o.error;
    if (o.exited) {
        // The first line says what is wrong; the game's summary line comes last.
        std::vector<std::string> lines = ProblemLines(o.stdErr);
        std::string text = "exit status " + std::to_string(o.exitStatus);
        if (!lines.empty()) text += ": " + lines.front();
        if (lines.size() > 1) text += " (+" + std::to_string(lines.size() - 1) + " more lines)";
        return text;
    }
    return o.error.empty() ? "did not finish" : o.error;
}

// Builds the argument vector for one run. The names report.json and shot.png must match those
// TakeResult opens in the same folder.
std::vector<std::string> PlayArgs(const Options& o, const LevelEntry& level, const fs::path& input,
                                  const fs::path& dir, bool fromStart) {
    std::vector<std::string> args = {o.homeward,
                                     "play-level",
                                     level.file.string(),
                                     "--input",
                                     input.string(),
                                     "--report",
                                     (dir / "report.json").string(),
                                     "--screenshot",
                                     (dir / "shot.png").string(),
                                     "--assets",
                                     fs::absolute(o.assets).string()};
    // Only the run without strokes gets a frame limit; how long a win script run lasts is left to
    // the game.
    if (fromStart) {
        args.push_back("--max-frames");
        args.push_back(std::to_string(o.startFrames));
    }
    if (level.list == "pet") {
        args.push_back("--mode");
        args.push_back("pet");
    }
    return args;
}

// Returns false only when the level file as a whole or one of its lists is unusable. A bad single
// entry becomes a problem on its own cell, so the other levels still run.
bool ReadLevels(const Options& o, const fs::path& root, std::vector<LevelEntry>& levels,
                std::ostream& err) {
    fs::path listFile = root / "config" / "levels.json";
    json doc = hw::ReadJsonFile(listFile);
    if (!doc.is_object()) {
        err << "contactsheet: " << listFile.string() << ": cannot read a JSON object\n";
        return false;
    }
    std::vector<std::string> lists = o.lists.empty() ? KnownLists() : o.lists;
    for (const std::string& list : lists) {
        if (!doc.contains(list)) continue;  // a missing list is empty, as the game reads it
        const json& entries = doc[list];
        if (!entries.is_array()) {
            err << "contactsheet: " << listFile.string() << ": " << list << ": expected a list\n";
            return false;
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            LevelEntry e;
            e.list = list;
            // The type is tested first because get<std::string>() throws on anything but a string.
            // A bad third element of "bonus" is named "bonus[2]", as it has no path to go by.
            if (!entries[i].is_string() || entries[i].get<std::string>().empty()) {
                e.entry = list + "[" + std::to_string(i) + "]";
                e.stem = e.entry;
                e.problems.push_back({"not a level path", "not a level path"});
                levels.push_back(std::move(e));
                continue;
            }
            e.entry = entries[i].get<std::string>();
            // An entry that is itself absolute replaces root, by the rule of the path '/'
            // operator.
            e.file = fs::absolute(root / e.entry);
            e.stem = fs::path(e.entry).stem().string();
            // Read here only for the display name. A level that cannot be read just keeps an empty
            // name and is still run.
            json level = hw::ReadJsonFile(e.file);
            if (level.is_object() && level.contains("name") && level["name"].is_string())
                e.name = level["name"].get<std::string>();
            fs::path script = o.scripts / list / (e.stem + ".win.json");
            // The error_code form does not throw, so a script path that cannot be examined counts
            // as having no script.
            std::error_code ec;
            if (fs::is_regular_file(script, ec))
                e.winScript = fs::absolute(script);
            else
                e.problems.push_back({"no win script", "no win script " + script.string()});
            levels.push_back(std::move(e));
        }
    }
    return true;
}

// Takes the picture of a finished run: the start picture shrunk into the level's cell, the win
// picture saved full size under the output folder.
void TakeResult(const Options& o, const PlayRun& run, const RunOutcome& outcome,
                LevelEntry& level) {
    const char* what = run.kind == RunKind::Start ? "start run" : "win script run";
    fs::path winImage = o.out / level.list / (level.stem + ".png");
    std::error_code ec;
    if (!outcome.Succeeded()) {
        Problem problem{std::string(what) + " failed",
                        std::string(what) + " failed: " + FailureText(outcome)};
        // A start failure goes to the front, ahead of the "no win script" that ReadLevels may have
        // recorded, so the caption opens with it before the text is cut to the cell's width.
        if (run.kind == RunKind::Start)
            level.problems.insert(level.problems.begin(), problem);
        else
            level.problems.push_back(problem);
        // A picture from an earlier run would pass for this one's.
        if (run.kind == RunKind::Win) fs::remove(winImage, ec);
        return;
    }
    // The surface is owned from here on, so each return below frees it.
    SurfacePtr shot(IMG_Load((run.dir / "shot.png").string().c_str()));
    if (!shot) {
        level.problems.push_back(
            {std::string(what) + ": no screenshot",
             std::string(what) + ": no readable screenshot: " + IMG_GetError()});
        if (run.kind == RunKind::Win) fs::remove(winImage, ec);
        return;
    }
    // The start run ends here: its report is not read, since no particular result is expected of
    // it.
    if (run.kind == RunKind::Start) {
        level.picture = ScaleToFit(shot.get(), o.layout.cellWidth, o.layout.cellHeight);
        return;
    }
    // The default-constructed json stands in for a missing key, and is_string() rejects other
    // types, so the get below cannot throw. An unreadable report leaves the result empty.
    json report = hw::ReadJsonFile(run.dir / "report.json");
    std::string result = report.is_object() && report.value("result", json()).is_string()
                             ? report["result"].get<std::string>()
                             : "";
    // Any result but "win" is recorded, yet the picture is still saved below, showing where the
    // script ended. A report without a result gives '?' in the caption.
    if (result != "win") {
        std::string text = "win script ends with result '" + (result.empty() ? "?" : result) + "'";
        level.problems.push_back({text, text});
    }
    // The error is not looked at here, because a folder that could not be made shows up as a
    // failed save just below.
    fs::create_directories(winImage.parent_path(), ec);
    std::string error;
    if (!SavePngAtomically(shot.get(), winImage, error))
        level.problems.push_back({"win picture not written", error});
}

// A private folder for all runs, removed when the tool ends however it ends its work.
struct WorkFolder {
    // Empty until Make succeeds; the destructor relies on this to remove nothing when no folder
    // was made.
    fs::path path;
    bool Make(std::string& error) {
        std::error_code ec;
        fs::path base = fs::temp_directory_path(ec);
        if (ec) base = "/tmp";
        // mkdtemp replaces the six X characters in place, so it needs a writable, null-terminated
        // buffer, and the string holds the real folder name afterwards.
        std::string pattern = (base / "contactsheet-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            error = "cannot make a work folder under " + base.string();
            return false;
        }
        path = pattern;
        return true;
    }
    ~WorkFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

}  // namespace

const std::vector<std::string>& KnownLists() {
    static const std::vector<std::string> lists = {"normal", "bonus", "pet"};
    return lists;
}

// Works in a fixed order: read the lists, make the work folder, play all runs, then draw. Failures
// in the first two steps end it with 1; later ones only clear ok, so the remaining sheets are
// still written.
int RunContactSheet(const Options& o, std::ostream& err) {
    fs::path root = o.levelsRoot.empty() ? o.assets : o.levelsRoot;
    std::vector<LevelEntry> levels;
    if (!ReadLevels(o, root, levels, err)) return 1;

    WorkFolder work;
    std::string error;
    if (!work.Make(error)) {
        err << "contactsheet: " << error << "\n";
        return 1;
    }
    // Start runs get a script with an empty stroke list, so both kinds of run pass the same
    // --input argument.
    const fs::path emptyScript = work.path / "no_strokes.json";
    std::ofstream(emptyScript) << "{\"strokes\": []}\n";

    std::vector<PlayRun> runs;
    std::vector<RunJob> jobs;
    std::error_code ec;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (levels[i].file.empty()) continue;
        // A picture left from an earlier run would pass for proof this run did not give.
        if (levels[i].winScript.empty())
            fs::remove(o.out / levels[i].list / (levels[i].stem + ".png"), ec);
        for (RunKind kind : {RunKind::Start, RunKind::Win}) {
            if (kind == RunKind::Win && levels[i].winScript.empty()) continue;
            // Numbered by run rather than named after the level, so two levels with the same stem
            // never share a folder.
            fs::path dir = work.path / ("run-" + std::to_string(runs.size()));
            fs::create_directory(dir, ec);
            const fs::path& input = kind == RunKind::Start ? emptyScript : levels[i].winScript;
            // Both vectors must grow together, because the callback below uses the job index to
            // look up the run.
            runs.push_back({i, kind, dir});
            jobs.push_back({PlayArgs(o, levels[i], input, dir, kind == RunKind::Start), dir});
        }
    }

    IMG_Init(IMG_INIT_PNG);
    // No display is needed: the game runs headless, and it is told so in case it probes.
    RunAll(jobs, o.jobs, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"},
           [&](size_t index, const RunOutcome& outcome) {
               // RunAll calls back on this thread, so the entries need no lock. The pictures must
               // be taken before the folder is removed; removing it at once keeps finished runs
               // from piling up on disk.
               TakeResult(o, runs[index], outcome, levels[runs[index].level]);
               std::error_code ignored;
               fs::remove_all(runs[index].dir, ignored);
           });

    bool ttf = TTF_Init() == 0;
    std::string fontPath = o.fontPath.empty() ? hw::TextRenderer::kDefaultRegularPath : o.fontPath;
    // Without a font the sheets are still composed, with pictures and problem stripes but no text,
    // and the status becomes 1.
    TTF_Font* font = ttf ? TTF_OpenFont(fontPath.c_str(), kCaptionPixelSize) : nullptr;
    bool ok = true;
    if (!font) {
        err << "contactsheet: " << fontPath << ": cannot open the caption font: " << TTF_GetError()
            << "\n";
        ok = false;
    }

    std::vector<std::string> lists = o.lists.empty() ? KnownLists() : o.lists;
    fs::create_directories(o.out, ec);
    for (const std::string& list : lists) {
        std::vector<SheetCell> cells;
        // Going through all levels in reading order keeps the cells in the order of the level
        // file.
        for (LevelEntry& level : levels) {
            if (level.list != list) continue;
            std::string problem;
            for (const Problem& p : level.problems) {
                // The log gets one line per problem, while the cell gets the short forms joined,
                // for example "start run failed, no win script".
                err << "contactsheet: " << level.entry << ": " << p.message << "\n";
                problem += (problem.empty() ? "" : ", ") + p.caption;
                ok = false;
            }
            cells.push_back({fs::path(level.entry).filename().string(), level.name, problem,
                             std::move(level.picture)});
        }
        SurfacePtr sheet = ComposeSheet(cells, o.layout, font, error);
        // Both calls report through the same error string. A list without levels also gets a
        // sheet, as the layout never shrinks below one cell.
        if (!sheet || !SavePngAtomically(sheet.get(), o.out / (list + "_start.png"), error)) {
            err << "contactsheet: " << error << "\n";
            ok = false;
        }
    }
    // Fonts must be closed while SDL_ttf is still initialised, so this comes before TTF_Quit.
    if (font) TTF_CloseFont(font);
    if (ttf) TTF_Quit();
    IMG_Quit();
    return ok ? 0 : 1;
}

}  // namespace contactsheet
