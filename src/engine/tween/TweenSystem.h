#pragma once
// TweenSystem: moves one property of an object from its present value to a target over a
// duration, along an ease or an authored curve, on the game clock or on unscaled time.
// Register it at the Animation phase: engine.AddSystem(FramePhase::Animation, &tweens).
//
// Timing. A tween created during a frame takes no time from that frame: in that frame's
// animation phase it reads its start value (when it has no delay) and holds it, and it advances
// by the frame time from the next frame on. Tweens advance in the order they were created.
//
// Targets. A tween of an object holds a weak handle to it: when the object (or the component
// whose property is tweened) is destroyed, the tween ends quietly at its next advance: no
// further value, no completion call. A tween of an inactive object keeps running and keeps
// writing its values, so the object shows the right state when it is shown again; the owner
// stops its tweens on hide if it wants otherwise.
//
// Without animation. TweenSystem::Null() is a system whose tweens end as they are created: the
// start value is read, the end value applied and the tween is over before the creating call
// returns, so a completion call given to its handle afterwards runs straight away. Code that
// has no installed system uses it to land on its end states without a branch of its own.
//
// Allocation. Creating a tween may allocate (its slot, its std::function captures, a copy of
// its curve); advancing running tweens allocates nothing.

#include <concepts>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace hw {

class Transform;

/// How a rotation tween reads its target angles (numbered as authored data stores them).
enum class RotateMode : int32_t {
    Fast = 0,           // the shortest turn to the target, per axis (at most 180 degrees)
    FastBeyond360 = 1,  // the full numeric difference (720 means two turns)
    WorldAxisAdd = 2,   // the target angles are added to the current ones
    LocalAxisAdd = 3,   // the same in 2D: z turns about the view axis either way
};

/// A property whose opacity can be tweened (sprite renderers, opacity groups).
template <class T>
concept AlphaTarget = std::derived_from<T, Object> && requires(T& t, float a) {
    { t.GetAlpha() } -> std::convertible_to<float>;
    t.SetAlpha(a);
};

class TweenSystem : public System {
  public:
    explicit TweenSystem(const Clock& clock);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// The shared system whose tweens finish on creation (see "Without animation" above). Main
    /// thread only, like every system; it is never advanced.
    static TweenSystem& Null();
    /// True for Null(): no tween ever runs over time, so a caller that waits for one tween to
    /// end before starting the next would never wait.
    bool CompletesAtOnce() const { return immediate_; }

    void Run(Engine& engine) override;
    /// One animation step with the clock's current frame times (what Run does).
    void Advance();

    // Generic tweens. `target` is the object whose life bounds the tween (empty: none).
    TweenHandle TweenFloat(Handle<Object> target, std::function<float()> get,
                           std::function<void(float)> set, float to, float durationSec);
    TweenHandle TweenVec3(Handle<Object> target, std::function<Vec3()> get,
                          std::function<void(Vec3)> set, Vec3 to, float durationSec);
    /// A plain number from `from` to `to`, reported through `onUpdate` each frame.
    TweenHandle TweenValue(float from, float to, float durationSec,
                           std::function<void(float)> onUpdate);
    /// A decaying swing around the start value that ends exactly on it (see docs/tween.md):
    /// value = start + punch * (1 - t) * w, w = sin(pi * vibrato * t), negative w scaled by
    /// elasticity (0: never swings past the start, 1: swings back as far).
    TweenHandle PunchVec3(Handle<Object> target, std::function<Vec3()> get,
                          std::function<void(Vec3)> set, Vec3 punch, float durationSec,
                          int vibrato = 10, float elasticity = 1);
    /// Rotation angles (degrees) of any property, with a rotation mode.
    TweenHandle TweenAngles(Handle<Object> target, std::function<Vec3()> get,
                            std::function<void(Vec3)> set, Vec3 to, float durationSec,
                            RotateMode mode = RotateMode::Fast);

    // Transform tweens (TransformTweens.cpp).
    TweenHandle TweenPosition(Handle<Transform> t, Vec3 to, float durationSec);  // world
    TweenHandle TweenLocalPosition(Handle<Transform> t, Vec3 to, float durationSec);
    TweenHandle TweenScale(Handle<Transform> t, Vec3 to, float durationSec);  // local scale
    TweenHandle TweenLocalRotation(Handle<Transform> t, Vec3 toEulerDeg, float durationSec,
                                   RotateMode mode = RotateMode::Fast);
    TweenHandle PunchRotation(Handle<Transform> t, Vec3 punchDeg, float durationSec,
                              int vibrato = 10, float elasticity = 1);

    /// Opacity of anything with GetAlpha/SetAlpha (sprite renderer, opacity group).
    template <AlphaTarget T>
    TweenHandle TweenAlpha(Handle<T> target, float to, float durationSec) {
        return TweenFloat(
            Handle<Object>(target),
            [target] {
                T* t = target.Get();
                return t ? static_cast<float>(t->GetAlpha()) : 0.0f;
            },
            [target](float a) {
                if (T* t = target.Get()) t->SetAlpha(a);
            },
            to, durationSec);
    }

    /// Stops every tween created with this target handle (a transform tween's target is its
    /// Transform) where it stands, without completion calls; returns how many.
    int StopAll(Handle<Object> target);
    /// Tweens running or waiting.
    int activeCount() const;

    /// The shortest signed turn from `from` to `to` in degrees, in [-180, 180).
    static float ShortestTurn(float from, float to);
    /// The punch offset factor at normalised time t (0 at both ends).
    static float PunchWave(float t, int vibrato, float elasticity);

  private:
    friend class TweenHandle;
    enum class Kind : uint8_t { Lerp, Angles, Punch };

    struct Tween {
        uint32_t generation = 1;
        bool live = false;
        bool started = false;
        bool fixedFrom = false;  // TweenValue: `from` is given, never read
        bool useCurve = false;
        bool hasTarget = false;
        Kind kind = Kind::Lerp;
        RotateMode rotateMode = RotateMode::Fast;
        TimeSource timeSource = TimeSource::Game;
        Ease ease = kDefaultEase;
        int vibrato = 10;
        float elasticity = 1;
        float delay = 0, duration = 0, elapsed = 0;
        uint32_t createdFrame = 0;
        Handle<Object> target;
        Vec3 from{}, to{}, end{}, finalValue{};
        std::function<Vec3()> get;
        std::function<void(Vec3)> set;
        std::function<void()> onComplete;
        AnimationCurve curve;
    };
    struct Entry {
        uint32_t slot;
        uint32_t generation;
    };

    TweenSystem(const Clock& clock, bool immediate);
    static TweenSystem* FromId(uint32_t id);
    Tween* Find(const TweenHandle& h);
    TweenHandle Create(Kind kind, Handle<Object> target, std::function<Vec3()> get,
                       std::function<void(Vec3)> set, Vec3 to, float durationSec);
    /// The last step of every creation: on the null system the new tween finishes here.
    TweenHandle Launch(TweenHandle h);
    bool TargetGone(const Tween& tw) const { return tw.hasTarget && tw.target.Get() == nullptr; }
    void StartIfNeeded(Tween& tw);
    Vec3 ValueAt(const Tween& tw, float progress, float t) const;
    /// Applies the final value and runs the completion call; `slot` is re-fetched after.
    void Finish(uint32_t slot);
    void Kill(uint32_t slot);
    void Release(uint32_t slot);

    const Clock& clock_;
    bool immediate_ = false;
    uint32_t id_ = 0;
    std::deque<Tween> tweens_;  // deque: a callback may add tweens while one is being applied
    std::vector<uint32_t> freeSlots_;
    std::vector<Entry> order_;
    std::vector<uint32_t> deferredRelease_;
    bool inPass_ = false;
};

}  // namespace hw
