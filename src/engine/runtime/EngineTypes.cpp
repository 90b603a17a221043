#include "engine/runtime/EngineTypes.h"

#include "engine/anim/ParticleEffect.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/audio/AudioListener.h"
#include "engine/data/CoreTypes.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/runtime/AssetCodecs.h"
#include "engine/ui/UiTypes.h"

namespace hw {
namespace {

// Every drawn component shares the draw-order fields of its base.
template <class C>
TypeRegistry::Builder<C>& Sorting(TypeRegistry::Builder<C>& b) {
    return b.Field("sortingLayer", &Renderable::sortingLayer)
        .Field("sortingOrder", &Renderable::sortingOrder);
}

}  // namespace

void RegisterEngineTypes(TypeRegistry& r) {
    RegisterCoreTypes(r);

    RegisterUiTypes(r);  // also names the text alignments

    r.Component<Camera>("Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor);

    auto sprite = r.Component<SpriteRenderer>("SpriteRenderer");
    sprite.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size)
        .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("textureOffset", &SpriteRenderer::textureOffset);
    Sorting(sprite);

    auto line = r.Component<LineRenderer>("LineRenderer");
    line.Field("positions", &LineRenderer::positions)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("capVertices", &LineRenderer::capVertices);
    Sorting(line);

    auto text = r.Component<TextMesh>("TextMesh");
    text.Field("text", &TextMesh::text)
        .Field("size", &TextMesh::size)
        .Field("color", &TextMesh::color)
        .Field("font", &TextMesh::font)
        .Field("hAlign", &TextMesh::hAlign)
        .Field("vAlign", &TextMesh::vAlign);
    Sorting(text);

    r.Component<SkeletonAnimation>("SkeletonAnimation")
        .Field("skeletonData", &SkeletonAnimation::skeletonData)
        .Field("initialSkinName", &SkeletonAnimation::initialSkinName)
        .Field("startingAnimation", &SkeletonAnimation::startingAnimation)
        .Field("startingLoop", &SkeletonAnimation::startingLoop)
        .Field("timeScale", &SkeletonAnimation::timeScale)
        .Field("useUnscaledTime", &SkeletonAnimation::useUnscaledTime);
    auto skeletonRenderer = r.Component<SkeletonRenderer>("SkeletonRenderer");
    skeletonRenderer.Field("atlas", &SkeletonRenderer::atlas)
        .Field("color", &SkeletonRenderer::color);
    Sorting(skeletonRenderer);

    r.Component<ParticleEffect>("ParticleEffect")
        .Field("effectData", &ParticleEffect::effectData)
        .Field("playOnEnable", &ParticleEffect::playOnEnable)
        .Field("deactivateWhenFinished", &ParticleEffect::deactivateWhenFinished)
        .Field("useUnscaledTime", &ParticleEffect::useUnscaledTime);
    auto particleRenderer = r.Component<ParticleRenderer>("ParticleRenderer");
    particleRenderer.Field("atlas", &ParticleRenderer::atlas);
    Sorting(particleRenderer);

    r.Component<Rigidbody2D>("Rigidbody2D").Field("isKinematic", &Rigidbody2D::isKinematic);
    r.Component<AudioListener>("AudioListener");
}

}  // namespace hw
