#pragma once
// Small shared pieces of the toolkit components: the tween service and authored-value checks.

#include <string_view>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"
#include "game/toolkit/Services.h"

namespace toolkit {

/// The tween service; when the app installed none (logged once) the null tween system, so the
/// components land on their end values at once.
inline hw::TweenSystem& Tweens() {
    if (hw::TweenSystem* t = Services::tweens) return *t;
    HW_WARN_ONCE("toolkit: no tween service installed; animations jump to their end");
    return hw::TweenSystem::Null();
}

/// An authored duration or delay below 0 means 0 (logged, naming the object and field).
inline float NonNegative(float value, std::string_view type, const hw::GameObject& go,
                         std::string_view field) {
    if (value >= 0) return value;
    spdlog::warn("{} on '{}': {} {} is negative, using 0", type, go.name(), field, value);
    return 0;
}

}  // namespace toolkit
