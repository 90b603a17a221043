#pragma once
// Hands links to the system through SDL_OpenURL (the desktop's default browser; the store app
// on phones). No shell is involved.

#include "engine/device/UrlOpener.h"

namespace hw {

class SdlUrlOpener : public UrlOpener {
  protected:
    bool OpenAllowed(const std::string& url) override;
};

}  // namespace hw
