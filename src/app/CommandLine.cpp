#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

namespace hw::app {

int RunCommandLine(int argc, char** argv) {
    CLI::App app{"Homeward"};
    bool headless = false;
    int frames = 0;
    app.add_flag("--headless", headless, "run without a display");
    app.add_option("--frames", frames, "frames to run headless");
    CLI11_PARSE(app, argc, argv);
    return 0;
}

}  // namespace hw::app
