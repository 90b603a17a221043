/*
 * Keeps one current and at most one queued entry per track, advances their clocks and poses a
 * skeleton from them. Update moves time, records completions in pending_, swaps in queued entries,
 * and only then calls the listener. Apply is separate: it first undoes replaced animations, then
 * poses the active tracks in index order. Call Update before Apply in a frame, or the pose lags a
 * step behind.
 */
#include "engine/anim/AnimationState.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "engine/anim/Skeleton.h"

namespace hw {

namespace {
// Bounds the work of one Update when a huge step meets a very short looping animation.
constexpr int kMaxCompletionsPerUpdate = 64;
}  // namespace

float TrackEntry::AnimationTime() const {
    float end = AnimationEnd();
    if (end <= 0) return 0;
    if (loop) return std::fmod(trackTime, end);
    return std::min(trackTime, end);
}

void AnimationState::SetData(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    // Also drops resetPending, which would otherwise point at an animation of the old data.
    for (Track& t : tracks_) t = Track{};
    pending_.clear();
}

const Animation* AnimationState::Find(int track, std::string_view name) const {
    if (track < 0 || track >= kMaxTracks) {
        spdlog::warn("animation '{}': track {} out of range 0..{}", name, track, kMaxTracks - 1);
        return nullptr;
    }
    const Animation* anim = data_ ? data_->FindAnimation(name) : nullptr;
    if (!anim) {
        spdlog::warn("skeleton '{}': unknown animation '{}'", data_ ? data_->fileName : "", name);
    }
    return anim;
}

void AnimationState::Start(Track& t, const Animation* anim, bool loop) {
    // Restarting the same animation needs no reset, since it writes the same properties again. The
    // reset waits for Apply because no skeleton is at hand here.
    if (t.active && t.entry.animation != anim) t.resetPending = t.entry.animation;
    t.active = true;
    t.entry = TrackEntry{};
    t.entry.animation = anim;
    t.entry.loop = loop;
    // A restart of the same animation gets a new serial too, which lets Update tell the two
    // entries apart.
    t.entry.serial = nextSerial_++;
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    const Animation* anim = Find(track, name);
    if (!anim) return nullptr;
    Track& t = tracks_[track];
    t.queued = false;
    Start(t, anim, loop);
    return &t.entry;
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop) {
    const Animation* anim = Find(track, name);
    if (!anim) return nullptr;
    Track& t = tracks_[track];
    if (!t.active) return SetAnimation(track, name, loop);
    t.queued = true;
    t.next = TrackEntry{};
    t.next.animation = anim;
    t.next.loop = loop;
    return &t.next;
}

TrackEntry* AnimationState::GetCurrent(int track) {
    if (track < 0 || track >= kMaxTracks || !tracks_[track].active) return nullptr;
    return &tracks_[track].entry;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || track >= kMaxTracks) return;
    tracks_[track].active = false;
    tracks_[track].queued = false;
}

void AnimationState::ClearTracks() {
    for (int i = 0; i < kMaxTracks; ++i) ClearTrack(i);
}

void AnimationState::Update(float dt) {
    pending_.clear();
    for (int ti = 0; ti < kMaxTracks; ++ti) {
        Track& t = tracks_[ti];
        if (!t.active) continue;
        TrackEntry& e = t.entry;
        // A negative speed product counts as zero, so Update does not play backwards.
        float delta = std::max(0.0f, dt * timeScale * e.timeScale);
        float prev = e.trackTime;
        e.trackTime += delta;
        float end = e.AnimationEnd();

        int completions = 0;
        if (e.loop) {
            if (end > 0) {
                // Counts the loop ends crossed: with end = 1, moving from 0.9 to 3.1 gives 3 - 0 =
                // 3 completions.
                completions =
                    static_cast<int>(std::floor(e.trackTime / end) - std::floor(prev / end));
            } else if (delta > 0) {
                completions = 1;  // an empty looping animation completes every step that moves
            }
        } else if (e.completedLoops == 0 && e.trackTime >= end) {
            // The completedLoops test makes a finished one-shot report its end once, though
            // trackTime keeps growing.
            completions = 1;
        }
        completions = std::min(completions, kMaxCompletionsPerUpdate);
        for (int i = 0; i < completions; ++i) {
            ++e.completedLoops;
            pending_.push_back({ti, e});
        }
        // IsComplete covers a one-shot that ended in an earlier step, before anything was queued.
        // Time played past the end is not carried into the new entry.
        if (t.queued && (completions > 0 || e.IsComplete())) {
            TrackEntry next = t.next;
            t.queued = false;
            Start(t, next.animation, next.loop);
            // Start built a fresh entry, so the speed and start time set through AddAnimation's
            // returned pointer are copied over.
            t.entry.timeScale = next.timeScale;
            t.entry.trackTime = next.trackTime;
        }
    }
    if (pending_.empty() || !listener_) return;

    // Listeners may replace or clear tracks; completions of an entry that is gone by then
    // are dropped rather than reported for animations no longer playing.
    std::array<uint32_t, kMaxTracks> serials{};
    // Taken after queued entries have started, so the completion that triggered such a swap is
    // still reported. If a listener then changes a track from serial 6 to 7, that track's
    // remaining completions are skipped.
    for (int i = 0; i < kMaxTracks; ++i)
        serials[i] = tracks_[i].active ? tracks_[i].entry.serial : 0;
    for (size_t i = 0; i < pending_.size(); ++i) {
        const PendingComplete& p = pending_[i];
        const Track& t = tracks_[p.track];
        uint32_t now = t.active ? t.entry.serial : 0;
        if (now != serials[p.track]) continue;
        TrackEntry copy = p.entry;  // pending_ may be cleared by a nested Update
        listener_(p.track, copy);
    }
    pending_.clear();
}

void AnimationState::Apply(Skeleton& skeleton) {
    // All resets run before any posing; otherwise a reset on track 1 could wipe what track 0 has
    // just written.
    for (Track& t : tracks_) {
        if (t.resetPending) {
            t.resetPending->ResetKeyedToSetup(skeleton);
            t.resetPending = nullptr;
        }
    }
    for (const Track& t : tracks_) {
        if (t.active) t.entry.animation->Apply(skeleton, t.entry.AnimationTime());
    }
}

}  // namespace hw
