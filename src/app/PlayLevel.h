#pragma once
// `homeward play-level`: one level played headless from a pointer script, as the player's
// current level in a throwaway data folder, with a JSON report of what happened (format in
// docs/cli.md).

#include <string>

namespace hw::app {

struct PlayLevelOptions {
    std::string level, input, report;
    std::string mode = "normal";
    int skin = 0;
    int maxFrames = 3600;
    std::string screenshot;
    bool debugColliders = false;  ///< collider outlines over the screenshot
    std::string dataDir;    ///< empty: a fresh temporary folder, removed afterwards
    std::string assetsDir;  ///< empty: the built-in asset root
    std::string screen;     ///< "WxH" or empty
};

/// The exit status: 0 when the run finished and the report was written (whatever the result),
/// 1 when the level is not playable, the script is bad or the report cannot be written.
int RunPlayLevel(const PlayLevelOptions& options);

}  // namespace hw::app
