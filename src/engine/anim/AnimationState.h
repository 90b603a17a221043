#pragma once
// Plays animations by name on numbered tracks and poses a Skeleton with them. Higher
// tracks are applied after lower ones, so they win where both key a property.
// Time comes only from Update(dt): runs are repeatable.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"

namespace hw {

class Skeleton;

struct TrackEntry {
    const Animation* animation = nullptr;
    bool loop = false;
    float timeScale = 1;  ///< playback speed of this entry
    float trackTime = 0;  ///< seconds played (scaled); set it to start part-way
    uint32_t serial = 0;  ///< changes each time the track gets a new entry
    int completedLoops = 0;

    /// Time within the animation: wrapped when looping, clamped otherwise.
    float AnimationTime() const;
    float AnimationEnd() const { return animation ? animation->duration : 0.0f; }
    bool IsComplete() const { return !loop && trackTime >= AnimationEnd(); }
};

class AnimationState {
  public:
    static constexpr int kMaxTracks = 4;

    /// Called once per completion: each time a non-looping entry reaches its end, and at
    /// the end of every loop of a looping one. Runs inside Update, after all tracks have
    /// advanced; it may set or clear animations (completions still queued for an entry
    /// that was replaced are dropped).
    using CompleteListener = std::function<void(int trackIndex, const TrackEntry& entry)>;

    AnimationState() { pending_.reserve(16); }
    explicit AnimationState(std::shared_ptr<const SkeletonData> data) : AnimationState() {
        data_ = std::move(data);
    }
    /// Also clears every track (their animations belong to the old data).
    void SetData(std::shared_ptr<const SkeletonData> data);

    /// Starts `name` on `track` from time 0, replacing what played there. Returns the entry
    /// (valid until the track changes again), or null with a warning for an unknown name
    /// or track index, leaving the track as it was.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    /// Queues `name` to start when the current entry of `track` completes (its end, or the
    /// end of its current loop); starts at once on an empty track. One queued entry per
    /// track: a second call replaces the first.
    TrackEntry* AddAnimation(int track, std::string_view name, bool loop);
    TrackEntry* GetCurrent(int track);
    /// Stops the track; the skeleton keeps the pose it was last given.
    void ClearTrack(int track);
    void ClearTracks();

    /// Advances every track by dt * timeScale * entry.timeScale, then notifies completions.
    void Update(float dt);
    /// Poses `skeleton` with every track (does not update world transforms).
    void Apply(Skeleton& skeleton);

    void SetCompleteListener(CompleteListener listener) { listener_ = std::move(listener); }

    float timeScale = 1;  ///< speed of every track

  private:
    struct Track {
        bool active = false;
        TrackEntry entry;
        bool queued = false;
        TrackEntry next;
        /// Animation replaced since the last Apply: its keyed pose is reset once.
        const Animation* resetPending = nullptr;
    };
    struct PendingComplete {
        int track;
        TrackEntry entry;  ///< as it was at that completion
    };

    const Animation* Find(int track, std::string_view name) const;
    void Start(Track& t, const Animation* anim, bool loop);

    std::shared_ptr<const SkeletonData> data_;
    std::array<Track, kMaxTracks> tracks_{};
    std::vector<PendingComplete> pending_;
    CompleteListener listener_;
    uint32_t nextSerial_ = 1;
};

}  // namespace hw
