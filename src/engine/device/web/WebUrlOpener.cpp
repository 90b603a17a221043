// Links from a browser page open in a new tab, so the game keeps its own; the new page gets no
// handle back to this one.
#include <emscripten.h>
#include <spdlog/spdlog.h>

#include "engine/device/SdlUrlOpener.h"

namespace hw {

namespace {

EM_JS(int, hw_web_open_url, (const char* url), {
    try {
        window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
        return 1;
    } catch (e) {
        return 0;
    }
});

}  // namespace

bool SdlUrlOpener::OpenAllowed(const std::string& url) {
    if (!hw_web_open_url(url.c_str())) {
        spdlog::warn("cannot open link '{}': the browser refused", url);
        return false;
    }
    return true;
}

}  // namespace hw
