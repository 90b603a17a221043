#pragma once
// Authored fields that name assets the engine modules load: sprites ("atlas.json#region", or a
// bare image file for the whole picture), and shared read-only assets such as skeleton data or
// particle effects ("fx/spark.json"), and sound clips, all through the document's AssetStore.
//
// A plain Sprite field borrows its texture from the atlas kept by the store, so the store must
// keep its assets (no Clear()) while objects loaded from documents are alive.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/data/AssetStore.h"
#include "engine/data/FieldCodec.h"
#include "engine/render/Sprite.h"

namespace hw {

/// Reads a sprite reference through the store's Sprite loader (see EngineAssets.h).
bool ReadSpriteRef(const json& j, Sprite& out, ReadContext& ctx);

template <>
struct FieldCodec<Sprite> : PlainCodec {
    static bool Read(const json& j, Sprite& out, ReadContext& ctx) {
        return ReadSpriteRef(j, out, ctx);
    }
};

/// A shared asset by path; "" or null is none.
template <class A>
struct FieldCodec<std::shared_ptr<const A>> : PlainCodec {
    static bool Read(const json& j, std::shared_ptr<const A>& out, ReadContext& ctx) {
        AssetRef<A> ref;
        if (!FieldCodec<AssetRef<A>>::Read(j, ref, ctx)) return false;
        out = ref.shared();
        return true;
    }
};

/// A sound clip by path ("sounds/click.wav"); "" or null is none. Sources take a mutable clip
/// while the store hands out const ones; the engine's clip loader creates every clip as a plain
/// AudioClip, so dropping the const is safe.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> : PlainCodec {
    static bool Read(const json& j, std::shared_ptr<AudioClip>& out, ReadContext& ctx) {
        AssetRef<AudioClip> ref;
        if (!FieldCodec<AssetRef<AudioClip>>::Read(j, ref, ctx)) return false;
        out = std::const_pointer_cast<AudioClip>(ref.shared());
        return true;
    }
};

}  // namespace hw
