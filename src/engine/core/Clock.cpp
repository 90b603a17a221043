/*
 * Turns one frame's step into scaled and unscaled time; a NaN, infinite or negative step counts as
 * zero.
 */
#include "engine/core/Clock.h"

#include <cmath>

namespace hw {

void Clock::Advance(float realDt) {
    float dt = fixedStep_ ? fixedDt_ : realDt;
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    if (!fixedStep_ && dt > kMaxRealDt) dt = kMaxRealDt;
    unscaledDeltaTime_ = dt;
    deltaTime_ = dt * timeScale_;
    unscaledTime_ += dt;
    time_ += deltaTime_;
    ++frameCount_;
}

}  // namespace hw
