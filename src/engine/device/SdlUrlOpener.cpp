/*
 * Launches links that already passed UrlOpener's http/https check; an SDL error is logged and
 * returned as false.
 */
#include "engine/device/SdlUrlOpener.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

namespace hw {

bool SdlUrlOpener::OpenAllowed(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        spdlog::warn("cannot open link '{}': {}", url, SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace hw
