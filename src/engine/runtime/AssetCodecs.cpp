/*
 * Copies the referenced sprite into the field, so a reference to nothing resets it to a default
 * Sprite.
 */
#include "engine/runtime/AssetCodecs.h"

namespace hw {

bool ReadSpriteRef(const json& j, Sprite& out, ReadContext& ctx) {
    AssetRef<Sprite> ref;
    if (!FieldCodec<AssetRef<Sprite>>::Read(j, ref, ctx)) return false;
    out = ref ? *ref : Sprite{};
    return true;
}

}  // namespace hw
