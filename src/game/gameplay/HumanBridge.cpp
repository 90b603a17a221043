#include "game/gameplay/HumanBridge.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "game/toolkit/Extension.h"

std::string HumanBridge::SkinName(EColor color, int skinId) {
    return std::string(ColorName(color)) + "_" + Extension::ConvertToStt(skinId + 1, 2);
}

std::string HumanBridge::AuthoredName() const {
    return "[" + std::string(ColorName(_color)) + "] Bridge";
}

void HumanBridge::SetData(int skinId, float scale, int order) {
    // Shown first: a figure fresh from its template builds its skeleton when it wakes, which
    // would drop a skin chosen before.
    gameObject().SetActive(true);
    if (hw::SkeletonAnimation* sk = skeleton.Get()) {
        std::string skin = SkinName(_color, skinId);
        if (!sk->SetSkin(skin))
            spdlog::warn("bridge '{}': no skin '{}'", gameObject().name(), skin);
    }
    transform().SetLocalScale({scale, scale, scale});
    if (hw::SkeletonRenderer* r = sortingGroup.Get()) r->sortingOrder = order;
}
