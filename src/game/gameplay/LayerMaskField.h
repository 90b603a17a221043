#pragma once
// Authored layer masks: a list of layer names (["Wall", "Trap"]) resolved through the type
// registry's layer table, or a plain bit number. An unknown name is reported and left out, so a
// typo selects nothing rather than everything.

#include <string>

#include "engine/data/FieldCodec.h"
#include "engine/data/ReadContext.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/LayerMask.h"

namespace hw {

template <>
struct FieldCodec<LayerMask> : PlainCodec {
    static bool Read(const json& j, LayerMask& out, ReadContext& ctx) {
        if (j.is_number_unsigned()) {
            out = LayerMask(j.get<uint32_t>());
            return true;
        }
        if (!j.is_array()) {
            ctx.Problem("expected a list of layer names or a mask number");
            return false;
        }
        uint32_t bits = 0;
        for (const json& e : j) {
            if (!e.is_string()) {
                ctx.Problem("expected a layer name");
                continue;
            }
            const std::string& name = e.get_ref<const std::string&>();
            int layer = ctx.registry().FindLayer(name);
            if (layer < 0) layer = LayerMask::NameToLayer(name);
            if (layer < 0) {
                ctx.Problem("unknown layer '" + name + "'");
                continue;
            }
            bits |= 1u << layer;
        }
        out = LayerMask(bits);
        return true;
    }
};

}  // namespace hw
