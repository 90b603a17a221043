/*
 * Tells the type registry which components a document may name and which of their fields it may
 * set. Plain data members are bound directly with Field, while state kept behind accessors goes
 * through Property with a getter and a setter, so that reading a document runs the same code as a
 * change made at run time. RegisterEngineTypes is the entry point: it registers the core and UI
 * types, then the drawn and animated components, and leaves colliders and audio sources to their
 * own helpers. Small templates add the fields that several components share.
 */
#include "engine/runtime/EngineTypes.h"

#include "engine/anim/ParticleEffect.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/CoreTypes.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/runtime/AssetCodecs.h"
#include "engine/ui/UiTypes.h"

namespace hw {

namespace {

// Collider outlines as read from a document: at most kMaxColliderPoints points.
struct OutlinePoints {
    // A type of its own, so that the codec below applies the point limit to collider outlines
    // without affecting other Vec2 lists, such as a line's positions.
    std::vector<Vec2> points;
};

}  // namespace

// The specialization has to stand in hw itself, not in the unnamed namespace, and before the first
// Property<OutlinePoints> that uses it; this is why the unnamed namespace is closed and opened
// again around it.
template <>
struct FieldCodec<OutlinePoints> : PlainCodec {
    static bool Read(const json& j, OutlinePoints& out, ReadContext& ctx) {
        // The count is checked before any point is parsed, and an array of exactly
        // kMaxColliderPoints still passes. A value that is not an array skips this test and is
        // left to the vector codec to judge.
        if (j.is_array() && j.size() > kMaxColliderPoints) {
            ctx.Problem("at most " + std::to_string(kMaxColliderPoints) + " points (" +
                        std::to_string(j.size()) + " given)");
            return false;
        }
        return FieldCodec<std::vector<Vec2>>::Read(j, out.points, ctx);
    }
};

namespace {

// Colliders keep their shape private and push every change to the physics world, so their
// authored fields go through the accessors.
template <class C>
void ColliderFields(TypeRegistry::Builder<C>& b) {
    // The builder comes in by reference, so the caller can go on adding the fields of its own
    // shape to the same one. The `template` keyword is needed because the builder's type depends
    // on C.
    b.template Property<bool>(
         "isTrigger", [](const C& c) { return c.isTrigger(); },
         [](C& c, bool v) { c.SetIsTrigger(v); })
        .template Property<Vec2>(
            "offset", [](const C& c) { return c.offset(); }, [](C& c, Vec2 v) { c.SetOffset(v); });
}

// Each shape gets the shared trigger and offset fields first, then its own geometry. The names in
// quotes are the keys documents use, so renaming one breaks existing documents even if the C++
// accessor stays the same.
void RegisterColliderTypes(TypeRegistry& r) {
    auto box = r.Component<BoxCollider2D>("BoxCollider2D");
    ColliderFields(box);
    box.Property<Vec2>(
        "size", [](const BoxCollider2D& c) { return c.size(); },
        [](BoxCollider2D& c, Vec2 v) { c.SetSize(v); });

    auto circle = r.Component<CircleCollider2D>("CircleCollider2D");
    ColliderFields(circle);
    circle.Property<float>(
        "radius", [](const CircleCollider2D& c) { return c.radius(); },
        [](CircleCollider2D& c, float v) { c.SetRadius(v); });

    auto polygon = r.Component<PolygonCollider2D>("PolygonCollider2D");
    ColliderFields(polygon);
    polygon.Property<OutlinePoints>(
        "points", [](const PolygonCollider2D& c) { return OutlinePoints{c.points()}; },
        [](PolygonCollider2D& c, const OutlinePoints& v) { c.SetPoints(v.points); });

    // "loop" is read before "points" (keys come sorted), so the points keep the loop flag.
    auto edge = r.Component<EdgeCollider2D>("EdgeCollider2D");
    ColliderFields(edge);
    // SetPoints takes the outline and the flag together, so each setter passes the other's current
    // value along. With "loop": true and three points, the first setter resends the present points
    // with true, and the second sends the three new points with the true it reads back from
    // loop().
    edge.Property<bool>(
            "loop", [](const EdgeCollider2D& c) { return c.loop(); },
            [](EdgeCollider2D& c, bool v) { c.SetPoints(c.points(), v); })
        .Property<OutlinePoints>(
            "points", [](const EdgeCollider2D& c) { return OutlinePoints{c.points()}; },
            [](EdgeCollider2D& c, const OutlinePoints& v) { c.SetPoints(v.points, c.loop()); });
}

void RegisterAudioSourceType(TypeRegistry& r) {
    // The clip property uses the const pointer type, which picks the general shared-asset codec,
    // the one that hands out the store's clip as const. The remaining properties go through the
    // source's setters.
    r.Component<AudioSource>("AudioSource")
        .Property<std::shared_ptr<const AudioClip>>(
            "clip", [](const AudioSource& s) { return std::shared_ptr<const AudioClip>(s.clip()); },
            [](AudioSource& s, std::shared_ptr<const AudioClip> c) {
                // The cast makes no copy of the clip: the source shares ownership of the very
                // object the reference named, and a null reference reaches SetClip as null.
                s.SetClip(std::const_pointer_cast<AudioClip>(std::move(c)));
            })
        .Property<float>(
            "volume", [](const AudioSource& s) { return s.volume(); },
            [](AudioSource& s, float v) { s.SetVolume(v); })
        .Property<float>(
            "pitch", [](const AudioSource& s) { return s.pitch(); },
            [](AudioSource& s, float v) { s.SetPitch(v); })
        .Property<bool>(
            "loop", [](const AudioSource& s) { return s.loop(); },
            [](AudioSource& s, bool v) { s.SetLoop(v); })
        .Property<bool>(
            "mute", [](const AudioSource& s) { return s.mute(); },
            [](AudioSource& s, bool v) { s.SetMute(v); })
        .Property<float>(
            "spatialBlend", [](const AudioSource& s) { return s.spatialBlend(); },
            [](AudioSource& s, float v) { s.SetSpatialBlend(v); })
        .Property<float>(
            "maxDistance", [](const AudioSource& s) { return s.maxDistance(); },
            [](AudioSource& s, float v) { s.SetMaxDistance(v); });
    // UI bindings may pass a clip to the method they call: {"clip": "sounds/win.ogg"}.
    UiAssetArguments::Register<AudioClip>("clip");
}

}  // namespace
namespace {

// Every drawn component shares the draw-order fields of its base.
template <class C>
TypeRegistry::Builder<C>& Sorting(TypeRegistry::Builder<C>& b) {
    // C must derive from Renderable, since the member pointers name that base; a component that
    // does not will fail to compile here.
    return b.Field("sortingLayer", &Renderable::sortingLayer)
        .Field("sortingOrder", &Renderable::sortingOrder);
}

}  // namespace

// Must run before a document using these components is read. Application calls it ahead of the
// game's own type hook.
void RegisterEngineTypes(TypeRegistry& r) {
    RegisterCoreTypes(r);

    RegisterUiTypes(r);  // also names the text alignments

    r.Component<Camera>("Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor);

    // The builder is kept in a variable so that Sorting can add the two draw-order fields to it
    // after the component's own; Camera above has none and is chained directly.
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
    // Playback and drawing are separate components: SkeletonAnimation holds what to play, and this
    // one holds the atlas, the colour and the draw order.
    auto skeletonRenderer = r.Component<SkeletonRenderer>("SkeletonRenderer");
    skeletonRenderer.Field("atlas", &SkeletonRenderer::atlas)
        .Field("color", &SkeletonRenderer::color);
    Sorting(skeletonRenderer);

    r.Component<ParticleEffect>("ParticleEffect")
        .Field("effectData", &ParticleEffect::effectData)
        .Field("playOnEnable", &ParticleEffect::playOnEnable)
        .Field("deactivateWhenFinished", &ParticleEffect::deactivateWhenFinished)
        .Field("useUnscaledTime", &ParticleEffect::useUnscaledTime);
    // Split in the same way as the skeleton pair, so the draw order is set on the renderer and not
    // on the effect.
    auto particleRenderer = r.Component<ParticleRenderer>("ParticleRenderer");
    particleRenderer.Field("atlas", &ParticleRenderer::atlas);
    Sorting(particleRenderer);

    // Here the flag is a plain member bound directly, unlike the collider fields, which go through
    // setters.
    r.Component<Rigidbody2D>("Rigidbody2D").Field("isKinematic", &Rigidbody2D::isKinematic);
    // Registered without any field of its own: the name alone is what lets a document add a
    // listener.
    r.Component<AudioListener>("AudioListener");
    RegisterColliderTypes(r);
    RegisterAudioSourceType(r);
}

}  // namespace hw
