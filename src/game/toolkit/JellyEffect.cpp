/*
 * Integrates a damped spring on the x scale once per frame and derives y from the area that Start
 * records. Awake has to settle originScale first, because Start copies it as the rest state.
 */
#include "game/toolkit/JellyEffect.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"

void JellyEffect::Awake() {
    if (initDirX != 1 && initDirX != -1) {
        int fixed = initDirX < 0 ? -1 : 1;
        spdlog::warn("JellyEffect on '{}': initDirX {} must be -1 or 1, using {}",
                     gameObject().name(), initDirX, fixed);
        initDirX = fixed;
    }
    if (originScale.x == 0 && originScale.y == 0 && originScale.z == 0)
        originScale = transform().localScale();
}

void JellyEffect::Start() {
    currentScale = originScale;
    s = originScale.x * originScale.y;
}

void JellyEffect::Update() {
    float dt = engine().clock().deltaTime();
    // With the defaults, an x scale 0.1 above rest and zero velocity give 200 * 0.1 = 20, so the
    // acceleration becomes -20.
    float force = springConstant * (currentScale.x - originScale.x) + velocity * damping;
    currentForce = force;
    acceleration = -force;
    currentScale.x += velocity * dt;
    velocity += acceleration * dt;
    // Keep the area: a wider object gets lower. A scale of 0 would divide by zero; hold y.
    if (currentScale.x != 0) currentScale.y = s / currentScale.x;
    hw::Vec3 scale = transform().localScale();
    transform().SetLocalScale({currentScale.x, currentScale.y, scale.z});
}
