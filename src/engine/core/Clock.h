#pragma once
// The frame clock. The core never reads the wall clock: the app passes the measured frame time
// to Engine::Step (or turns on fixed-step mode, which makes every run repeatable).

#include <cstdint>

namespace hw {

class Clock {
  public:
    /// Real frame times above this are clamped (a debugger pause must not teleport the game).
    static constexpr float kMaxRealDt = 0.1f;
    static constexpr float kDefaultFixedDt = 1.0f / 60.0f;

    /// Advances one frame by `realDt` seconds (ignored in fixed-step mode).
    void Advance(float realDt);

    /// Game clock (scaled by timeScale), seconds since start.
    float time() const { return static_cast<float>(time_); }
    double timeAsDouble() const { return time_; }
    /// Frame time of the game clock (0 while paused).
    float deltaTime() const { return deltaTime_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    double unscaledTimeAsDouble() const { return unscaledTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Frames advanced so far (the first Step makes it 1).
    uint32_t frameCount() const { return frameCount_; }

    float timeScale() const { return timeScale_; }
    /// 0 pauses the game clock; unscaled time keeps running. Negative values count as 0.
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

    bool fixedStep() const { return fixedStep_; }
    float fixedDt() const { return fixedDt_; }
    void SetFixedStep(bool on, float dt = kDefaultFixedDt) {
        fixedStep_ = on;
        if (dt > 0) fixedDt_ = dt;
    }

  private:
    double time_ = 0, unscaledTime_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    float fixedDt_ = kDefaultFixedDt;
    bool fixedStep_ = false;
    uint32_t frameCount_ = 0;
};

}  // namespace hw
