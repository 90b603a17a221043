/*
 * Turns the draw items of a component on the same object into world-list entries, drawing nothing
 * when that component is missing or inactive.
 */
#include "engine/anim/SkeletonRenderer.h"

#include "engine/anim/ParticleEffect.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"

namespace hw {

void SkeletonRenderer::Submit(DrawList& world) {
    auto* anim = GetComponent<SkeletonAnimation>();
    if (anim == nullptr || !anim->isActiveAndEnabled() || !atlas) return;
    for (const SkeletonDrawItem& item : anim->UpdateDrawItems()) {
        // The item's colour already combines skeleton and slot, so this tint comes on top of both.
        world.AddRegion(*atlas, item.region, item.world, item.width, item.height, item.pivot,
                        item.color * color, sortKey());
    }
}

void ParticleRenderer::Submit(DrawList& world) {
    auto* effect = GetComponent<ParticleEffect>();
    if (effect == nullptr || !effect->isActiveAndEnabled() || !effect->effectData) return;
    const std::string& region = effect->effectData->region;
    for (const ParticleDrawItem& p : effect->UpdateDrawItems()) {
        // Scale stays 1 because p.size is passed separately as the quad's width and height;
        // scaling here too would apply it twice.
        Mat2D m = Mat2D::TRS(p.position, p.rotationDeg, {1, 1});
        if (atlas && !region.empty()) {
            world.AddRegion(*atlas, region, m, p.size, p.size, {0.5f, 0.5f}, p.color, sortKey());
        } else {
            world.AddQuad(nullptr, {}, m, {p.size, p.size}, {0.5f, 0.5f}, p.color, sortKey());
        }
    }
}

}  // namespace hw
