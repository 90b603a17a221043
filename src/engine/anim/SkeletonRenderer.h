#pragma once
// Draws the SkeletonAnimation of its object into the world list, each visible slot as a
// region of one texture atlas. Kept apart from SkeletonAnimation so the animation runtime
// stays usable without a renderer (tests, headless tools).
//
// Authored fields: atlas, sortingLayer, sortingOrder, color (tint over the skeleton).

#include <memory>

#include "engine/render/Renderable.h"
#include "engine/render/TextureAtlas.h"

namespace hw {

class SkeletonRenderer : public ComponentT<SkeletonRenderer, Renderable> {
  public:
    std::shared_ptr<const TextureAtlas> atlas;
    Color color = Color::White();

    void Submit(DrawList& world) override;
};

/// Draws the particles of the ParticleEffect on its object, each as a square of its size
/// showing the effect's region of `atlas` (a flat square when the atlas or region is
/// missing).
class ParticleRenderer : public ComponentT<ParticleRenderer, Renderable> {
  public:
    std::shared_ptr<const TextureAtlas> atlas;

    void Submit(DrawList& world) override;
};

}  // namespace hw
