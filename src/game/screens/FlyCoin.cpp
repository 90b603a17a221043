/*
 * Tweens a coin to a position read once, then pays its value, runs the callback and deactivates
 * the coin, in that order.
 */
#include "game/screens/FlyCoin.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "game/data/GameManager.h"
#include "game/data/records/UserData.h"
#include "game/toolkit/ToolkitSupport.h"

void FlyCoin::flyTo(hw::GameObject* target, int coinValue, std::function<void()> callback) {
    const hw::Vec3 to = target != nullptr ? target->transform().position() : transform().position();
    // The tween finishes long after this call returns, so it holds a handle; if that no longer
    // resolves, nothing is paid.
    hw::Handle<FlyCoin> self = handle();
    toolkit::Tweens()
        .TweenPosition(hw::Handle<hw::Transform>(&transform()), to, kFlightSeconds)
        .SetEase(hw::Ease::InCirc)
        .OnComplete([self, coinValue, callback = std::move(callback)] {
            if (FlyCoin* coin = self.Get()) coin->Land(coinValue, callback);
        });
}

void FlyCoin::Land(int coinValue, const std::function<void()>& callback) {
    if (GameManager* gm = GameManager::instance()) gm->userData().AddCoin(coinValue, false);
    if (callback) callback();
    // Last, so GetCoin cannot hand this coin out again from inside the callback.
    gameObject().SetActive(false);
}
