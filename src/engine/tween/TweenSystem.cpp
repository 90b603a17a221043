/*
 * Runs tweens kept in reusable slots and writes their values through setter callbacks. Run calls
 * Advance, which walks the tweens in creation order, adds clock time, reads the start value once
 * the delay has passed, and hands over to Finish at the end. Handles find their tween by system
 * id, slot and generation, so an ended tween is recognised even after its slot is reused.
 * Callbacks may create or stop tweens during the walk, so slots ended there are released only
 * after it. An immediate system finishes each tween on creation instead.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

namespace hw {

namespace {

// Systems by id, so a handle can tell a live system from a destroyed one. Ids are never
// reused; id 0 means "no system".
std::vector<TweenSystem*>& Systems() {
    static std::vector<TweenSystem*> systems(1, nullptr);
    return systems;
}

}  // namespace

TweenSystem::TweenSystem(const Clock& clock) : TweenSystem(clock, false) {}

TweenSystem::TweenSystem(const Clock& clock, bool immediate)
    : clock_(clock), immediate_(immediate) {
    // The first call to Systems() completes inside this constructor, so the list outlives the
    // static null system, whose destructor still writes to it.
    id_ = static_cast<uint32_t>(Systems().size());
    Systems().push_back(this);
}

TweenSystem& TweenSystem::Null() {
    // Its tweens never see a frame, so this clock never moves.
    static Clock clock;
    static TweenSystem null(clock, true);
    return null;
}

TweenSystem::~TweenSystem() {
    Systems()[id_] = nullptr;
}

TweenSystem* TweenSystem::FromId(uint32_t id) {
    auto& s = Systems();
    return id < s.size() ? s[id] : nullptr;
}

// Kill raises the slot's generation, so a handle made with generation 4 fails here once the slot
// is at 5, whoever uses it now.
TweenSystem::Tween* TweenSystem::Find(const TweenHandle& h) {
    if (h.slot_ >= tweens_.size()) return nullptr;
    Tween& tw = tweens_[h.slot_];
    return tw.live && tw.generation == h.gen_ ? &tw : nullptr;
}

void TweenSystem::Run(Engine& engine) {
    (void)engine;
    Advance();
}

// Returns a turn in [-180, 180). From 350 to 10: -340 + 180 = -160, fmod keeps -160, adding 360
// gives 200, and the result is +20. An exact half turn comes out as -180.
float TweenSystem::ShortestTurn(float from, float to) {
    float d = std::fmod(to - from + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}

// A sine of `vibrato` half swings, fading linearly to 0; elasticity scales only the backward
// swings. With vibrato 2 and elasticity 0.5, t = 0.25 gives 0.75 and t = 0.75 gives -1 * 0.5 *
// 0.25 = -0.125.
float TweenSystem::PunchWave(float t, int vibrato, float elasticity) {
    if (t <= 0 || t >= 1) return 0;
    float w = std::sin(kPi * static_cast<float>(vibrato) * t);
    if (w < 0) w *= elasticity;
    return w * (1 - t);
}

TweenHandle TweenSystem::Create(Kind kind, Handle<Object> target, std::function<Vec3()> get,
                                std::function<void(Vec3)> set, Vec3 to, float durationSec) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(tweens_.size());
        tweens_.emplace_back();
    }
    Tween& tw = tweens_[slot];
    // The generation has to survive the reset, or handles to an earlier tween in this slot could
    // match again.
    const uint32_t gen = tw.generation;
    tw = Tween{};
    tw.generation = gen;
    tw.live = true;
    tw.kind = kind;
    tw.hasTarget = !target.IsUnset();
    tw.target = target;
    tw.get = std::move(get);
    tw.set = std::move(set);
    tw.to = to;
    // Negative, NaN and infinite durations become 0, which Advance treats as finished as soon as
    // the delay is over.
    tw.duration = std::isfinite(durationSec) && durationSec > 0 ? durationSec : 0;
    // Lets Advance skip the time step of the frame in which the tween was made.
    tw.createdFrame = clock_.frameCount();
    // A tween of the null system is over before anything could advance it.
    if (!immediate_) order_.push_back({slot, gen});
    // Reserved here so that ending tweens inside Advance never allocates.
    if (deferredRelease_.capacity() < tweens_.size()) {
        deferredRelease_.reserve(tweens_.size() * 2);
        freeSlots_.reserve(tweens_.size() * 2);
    }
    return TweenHandle(id_, slot, gen);
}

// Must come after the kind's own fields are set, because an immediate system runs the whole tween
// here and Finish reads them.
TweenHandle TweenSystem::Launch(TweenHandle h) {
    if (!immediate_) return h;
    // A tween of an object already destroyed ends quietly, as it would at its next advance;
    // the empty handle then takes no completion call either.
    if (TargetGone(tweens_[h.slot_])) {
        Kill(h.slot_);
        return TweenHandle();
    }
    Finish(h.slot_);
    return h;
}

TweenHandle TweenSystem::TweenVec3(Handle<Object> target, std::function<Vec3()> get,
                                   std::function<void(Vec3)> set, Vec3 to, float durationSec) {
    return Launch(Create(Kind::Lerp, target, std::move(get), std::move(set), to, durationSec));
}

TweenHandle TweenSystem::TweenFloat(Handle<Object> target, std::function<float()> get,
                                    std::function<void(float)> set, float to, float durationSec) {
    // Floats share the vector path by travelling in x; a missing getter starts from 0.
    return Launch(Create(
        Kind::Lerp, target, [get = std::move(get)] { return Vec3(get ? get() : 0.0f, 0, 0); },
        [set = std::move(set)](Vec3 v) {
            if (set) set(v.x);
        },
        Vec3(to, 0, 0), durationSec));
}

TweenHandle TweenSystem::TweenValue(float from, float to, float durationSec,
                                    std::function<void(float)> onUpdate) {
    TweenHandle h = Create(
        Kind::Lerp, Handle<Object>(), nullptr,
        [set = std::move(onUpdate)](Vec3 v) {
            if (set) set(v.x);
        },
        Vec3(to, 0, 0), durationSec);
    // There is no getter, so the start value is stored now and StartIfNeeded is told to keep it.
    Tween& tw = tweens_[h.slot_];
    tw.fixedFrom = true;
    tw.from = Vec3(from, 0, 0);
    return Launch(h);
}

TweenHandle TweenSystem::PunchVec3(Handle<Object> target, std::function<Vec3()> get,
                                   std::function<void(Vec3)> set, Vec3 punch, float durationSec,
                                   int vibrato, float elasticity) {
    // For a punch, `to` holds the size of the swing, not a destination.
    TweenHandle h = Create(Kind::Punch, target, std::move(get), std::move(set), punch, durationSec);
    Tween& tw = tweens_[h.slot_];
    // A vibrato of 0 would make the sine flat, and a negative one would swing the wrong way first.
    tw.vibrato = std::max(1, vibrato);
    tw.elasticity = std::isfinite(elasticity) ? Clamp01(elasticity) : 1.0f;
    return Launch(h);
}

TweenHandle TweenSystem::TweenAngles(Handle<Object> target, std::function<Vec3()> get,
                                     std::function<void(Vec3)> set, Vec3 to, float durationSec,
                                     RotateMode mode) {
    TweenHandle h = Create(Kind::Angles, target, std::move(get), std::move(set), to, durationSec);
    tweens_[h.slot_].rotateMode = mode;
    return Launch(h);
}

// Runs once per tween, when its delay is over, so changes made to the target while waiting are
// respected. `end` is what the motion aims at; `finalValue` is what Finish writes.
void TweenSystem::StartIfNeeded(Tween& tw) {
    if (tw.started) return;
    tw.started = true;
    if (!tw.fixedFrom) tw.from = tw.get ? tw.get() : Vec3{};
    switch (tw.kind) {
        case Kind::Lerp:
            tw.end = tw.finalValue = tw.to;
            break;
        case Kind::Punch:
            tw.end = tw.finalValue = tw.from;
            break;
        case Kind::Angles:
            switch (tw.rotateMode) {
                case RotateMode::Fast:
                    // The end may leave the 0..360 range: from 350 to 10 it is 370, so the
                    // interpolation passes through 360 instead of going back.
                    tw.end = {tw.from.x + ShortestTurn(tw.from.x, tw.to.x),
                              tw.from.y + ShortestTurn(tw.from.y, tw.to.y),
                              tw.from.z + ShortestTurn(tw.from.z, tw.to.z)};
                    // The same orientation as `end`, but with the numbers the caller asked for.
                    tw.finalValue = tw.to;
                    break;
                case RotateMode::FastBeyond360:
                    tw.end = tw.finalValue = tw.to;
                    break;
                case RotateMode::WorldAxisAdd:
                case RotateMode::LocalAxisAdd:
                default:
                    // Here `to` is an amount to add: a start of 30 with 90 ends at 120.
                    tw.end = tw.finalValue = tw.from + tw.to;
                    break;
            }
            break;
    }
}

Vec3 TweenSystem::ValueAt(const Tween& tw, float progress, float t) const {
    // A punch uses the raw time, so an ease or curve set on it has no effect.
    if (tw.kind == Kind::Punch) return tw.from + tw.to * PunchWave(t, tw.vibrato, tw.elasticity);
    // Progress may leave 0..1, as with the Back eases: 1.1 between 0 and 10 gives 11.
    return tw.from + (tw.end - tw.from) * progress;
}

void TweenSystem::Advance() {
    // While this is set, Kill queues slots instead of freeing them.
    inPass_ = true;
    const uint32_t frame = clock_.frameCount();
    const size_t count = order_.size();  // tweens created by callbacks start next frame
    for (size_t i = 0; i < count; ++i) {
        // Copied, since a callback may append to order_ and move its storage.
        const Entry e = order_[i];
        Tween& tw = tweens_[e.slot];
        // Skips tweens stopped earlier, including by a callback in this same pass.
        if (!tw.live || tw.generation != e.generation) continue;
        if (TargetGone(tw)) {
            Kill(e.slot);
            continue;
        }
        if (tw.createdFrame != frame)
            tw.elapsed +=
                tw.timeSource == TimeSource::Game ? clock_.deltaTime() : clock_.unscaledDeltaTime();
        if (tw.elapsed < tw.delay) continue;
        StartIfNeeded(tw);
        // With a delay of 0.5, a duration of 2 and 1.5 elapsed, local is 1 and t is 0.5.
        const float local = tw.elapsed - tw.delay;
        if (tw.duration <= 0 || local >= tw.duration) {
            Finish(e.slot);
            continue;
        }
        const float t = local / tw.duration;
        const float p = tw.useCurve ? tw.curve.Evaluate(t) : Evaluate(tw.ease, t);
        if (tw.set) tw.set(ValueAt(tw, p, t));
    }
    // Drop ended entries; entries added during the pass stay, in order.
    order_.erase(std::remove_if(order_.begin(), order_.end(),
                                [this](const Entry& e) {
                                    // This also clears entries of tweens stopped between passes,
                                    // which Kill leaves in order_.
                                    const Tween& tw = tweens_[e.slot];
                                    return !tw.live || tw.generation != e.generation;
                                }),
                 order_.end());
    // Cleared before the loop: if destroying a callback's captures stops another tween, that Kill
    // releases directly instead of growing the list being walked.
    inPass_ = false;
    for (uint32_t slot : deferredRelease_) Release(slot);
    deferredRelease_.clear();
}

void TweenSystem::Finish(uint32_t slot) {
    Tween& tw = tweens_[slot];
    if (TargetGone(tw)) {
        Kill(slot);
        return;
    }
    // Needed when Complete is called during the delay: the final value of a punch or an added
    // rotation depends on the start value.
    StartIfNeeded(tw);
    if (tw.set) tw.set(tw.finalValue);
    // The value callback may have stopped this very tween.
    Tween& after = tweens_[slot];
    if (!after.live) return;
    // Moved out first because Kill may release the slot and clear the callback. Running it last
    // lets it start new tweens with this one already ended.
    std::function<void()> done = std::move(after.onComplete);
    after.onComplete = nullptr;
    Kill(slot);
    if (done) done();
}

void TweenSystem::Kill(uint32_t slot) {
    Tween& tw = tweens_[slot];
    if (!tw.live) return;
    tw.live = false;
    // Handles turn inactive at this point, even if the slot itself is freed later.
    ++tw.generation;
    // A getter or setter of this tween may be on the stack right now; free it after the pass.
    if (inPass_)
        deferredRelease_.push_back(slot);
    else
        Release(slot);
}

void TweenSystem::Release(uint32_t slot) {
    Tween& tw = tweens_[slot];
    // Dropping the callbacks now frees what they captured, rather than holding it until the slot
    // is reused.
    tw.get = nullptr;
    tw.set = nullptr;
    tw.onComplete = nullptr;
    tw.target = Handle<Object>();
    freeSlots_.push_back(slot);
}

int TweenSystem::StopAll(Handle<Object> target) {
    int n = 0;
    for (const Entry& e : order_) {
        Tween& tw = tweens_[e.slot];
        // Tweens without a target are left out, even when the handle passed in is unset.
        if (tw.live && tw.generation == e.generation && tw.hasTarget && tw.target == target) {
            Kill(e.slot);
            ++n;
        }
    }
    return n;
}

int TweenSystem::activeCount() const {
    int n = 0;
    // Counted one by one, as order_ keeps ended entries until the next Advance.
    for (const Entry& e : order_) {
        const Tween& tw = tweens_[e.slot];
        n += tw.live && tw.generation == e.generation;
    }
    return n;
}

// --- TweenHandle -------------------------------------------------------------------------

bool TweenHandle::IsActive() const {
    TweenSystem* s = TweenSystem::FromId(system_);
    return s && s->Find(*this);
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (TweenSystem* s = TweenSystem::FromId(system_))
        if (auto* tw = s->Find(*this)) {
            // An out-of-range number becomes the default ease. Between SetEase and SetCurve, the
            // later call wins.
            tw->ease = EaseFromInt(static_cast<int64_t>(ease)).value_or(kDefaultEase);
            tw->useCurve = false;
        }
    return *this;
}

TweenHandle TweenHandle::SetCurve(const AnimationCurve& curve) const {
    if (TweenSystem* s = TweenSystem::FromId(system_))
        if (auto* tw = s->Find(*this)) {
            // An empty curve would hold the start value and then jump at the end; the default
            // ease is the useful reading of "no curve authored".
            tw->useCurve = !curve.empty();
            if (tw->useCurve)
                tw->curve = curve;
            else
                tw->ease = kDefaultEase;
        }
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    // The delay is also compared on a running tween: raised to 2 after 1 second, it holds the
    // current value until 2 seconds have elapsed, then moves from the start value again.
    if (TweenSystem* s = TweenSystem::FromId(system_))
        if (auto* tw = s->Find(*this))
            tw->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    return *this;
}

TweenHandle TweenHandle::SetTimeSource(TimeSource source) const {
    if (TweenSystem* s = TweenSystem::FromId(system_))
        if (auto* tw = s->Find(*this)) tw->timeSource = source;
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    // Only one callback is kept; a second call replaces the first.
    if (TweenSystem* s = TweenSystem::FromId(system_)) {
        if (auto* tw = s->Find(*this))
            tw->onComplete = std::move(callback);
        else if (s->immediate_ && callback)
            callback();  // the null system's tween completed when it was made
    }
    return *this;
}

void TweenHandle::Stop() const {
    if (TweenSystem* s = TweenSystem::FromId(system_))
        if (s->Find(*this)) s->Kill(slot_);
}

void TweenHandle::Complete() const {
    // Outside a pass the slot is freed before the completion call runs, so a tween created there
    // may reuse it.
    if (TweenSystem* s = TweenSystem::FromId(system_))
        if (s->Find(*this)) s->Finish(slot_);
}

}  // namespace hw
