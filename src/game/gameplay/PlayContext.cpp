#include "game/gameplay/PlayContext.h"

#include "engine/core/Engine.h"

PlayContext* PlayContext::current() {
    // The pointer is kept beside the handle so a hit costs one handle look-up, not a cast:
    // walkers ask on every frame.
    if (cachedOwner_.Get() != nullptr) return cached_;
    hw::Engine* engine = hw::Engine::CurrentOrNull();
    PlayContext* found = engine != nullptr ? engine->FindObjectOfType<PlayContext>() : nullptr;
    cached_ = found;
    cachedOwner_ = hw::Handle<hw::Component>(dynamic_cast<hw::Component*>(found));
    return found;
}

const GameData& PlayContext::Data(const PlayContext* ctx) {
    static const GameData defaults;
    const GameData* d = ctx != nullptr ? ctx->gameData() : nullptr;
    return d != nullptr ? *d : defaults;
}
