#pragma once
// What the contactsheet tool does, apart from reading its command line: plays every level of
// the chosen lists through the game's headless level runner — once from its start with no
// strokes, and once with its win script when there is one — and writes
//   <out>/<list>_start.png   every level at its start, one cell each, captioned
//   <out>/<list>/<name>.png  the level after its win script (the judged state as drawn)
// A level whose run fails, whose win script does not win, or that has no win script gets a
// red caption saying so and a line on the error stream; any of them makes the status 1.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "Sheet.h"

namespace contactsheet {

struct Options {
    std::string homeward;              ///< the game program (a path, or a name on PATH)
    std::filesystem::path assets;      ///< passed to the game as --assets
    std::filesystem::path levelsRoot;  ///< holds config/levels.json and the levels; empty: assets
    std::filesystem::path scripts;     ///< <scripts>/<list>/<name>.win.json
    std::filesystem::path out;
    std::vector<std::string> lists;  ///< empty: normal, bonus and pet
    int jobs = 1;
    int startFrames = 30;  ///< frames played before the start picture is taken
    SheetLayout layout;
    std::string fontPath;  ///< empty: the engine's default regular face
};

/// The known list names, in sheet order.
const std::vector<std::string>& KnownLists();

/// 0 when every level ran and proved, 1 when any failed or the output could not be written.
/// Messages go to `err`, one line each.
int RunContactSheet(const Options& options, std::ostream& err);

}  // namespace contactsheet
