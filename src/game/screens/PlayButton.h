#pragma once
// PlayButton: the home screen's play button (its `_click` is bound to the UI button in the
// scene). Always normal mode, also after leaving pet mode through home; behind the fade the
// home screen goes away and the current level starts.

#include "engine/core/Component.h"

class PlayButton : public hw::ComponentT<PlayButton> {
  public:
    void _click();
};
