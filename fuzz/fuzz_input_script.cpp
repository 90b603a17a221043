// libFuzzer target: arbitrary bytes as a play-level pointer script. A script either parses or
// gets one error line naming the file; a parsed one plays back as press, moves, release for each
// stroke in turn, within a bounded number of frames.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using hw::app::InputScript;
    std::string error;
    std::optional<InputScript> script = InputScript::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), "in.json", error);
    if (!script) {
        if (error.rfind("in.json: ", 0) != 0) std::abort();
        return 0;
    }
    const size_t strokes = script->strokes.size();
    hw::app::ScriptPlayer player(std::move(*script));
    size_t presses = 0, releases = 0;
    bool held = false;
    // As many frames as play-level runs at most by default.
    for (int frame = 0; frame < 3600 && !player.finished(); ++frame) {
        hw::app::PointerSample s = player.Next(1.0f / 60.0f);
        if ((s.down && !s.held) || (s.up && s.held) || (s.down && s.up)) std::abort();
        if (s.down) {
            if (held) std::abort();  // a press while the finger is down
            ++presses;
        }
        if (s.up) {
            if (!held) std::abort();  // a release without a press
            ++releases;
        }
        held = s.held;
    }
    if (releases > presses || presses > strokes) std::abort();
    if (player.finished() && releases != strokes) std::abort();
    return 0;
}
