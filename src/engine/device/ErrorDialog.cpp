#include "engine/device/ErrorDialog.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

namespace hw {

void ShowErrorDialog(const std::string& title, const std::string& message) {
    // Allowed before SDL_Init: the box opens its own connection to the display.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) !=
        0)
        spdlog::debug("no message box could be shown: {}", SDL_GetError());
}

}  // namespace hw
