#pragma once
// Authored sound clip fields: a path ("sounds/click.wav") loaded through the document's asset
// store. Sources take a mutable clip, the store hands out const ones; the engine's clip loader
// creates every clip as a plain AudioClip, so dropping the const is safe. "" or null: no clip.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/data/AssetStore.h"
#include "engine/data/FieldCodec.h"

namespace hw {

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
