#pragma once
// Authored easing curves: {"keys": [[time, value, inTangent, outTangent], ...]} (see the tween
// notes). A bad curve is reported naming the field and leaves the default (empty) curve.

#include <string>

#include "engine/data/FieldCodec.h"
#include "engine/data/ReadContext.h"
#include "engine/tween/AnimationCurve.h"

namespace hw {

template <>
struct FieldCodec<AnimationCurve> : PlainCodec {
    static bool Read(const json& j, AnimationCurve& out, ReadContext& ctx) {
        std::string error;
        if (!AnimationCurve::FromJson(j, out, error)) {
            ctx.Problem(error);
            return false;
        }
        return true;
    }
};

}  // namespace hw
