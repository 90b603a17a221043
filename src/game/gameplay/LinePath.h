#pragma once
// LinePath: one drawn line. A polyline on screen, the point list behind it measured by arc
// length, and the walk sequence that moves one crowd along it into its house as a queue: the
// head walker at `headDist`, every follower a fixed arc-length gap behind it, walkers not yet
// on the line walking straight to its first point when the queue reaches them.
//
// Authored: _radius (half the drawn width; also the radius of the trimming probes), renderer
// (looked up on the object when unset, before its first use). Pooled by the line drawing;
// every list is rebuilt by SetPositions and DrawEnd on reuse.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/LineRenderer.h"
#include "game/gameplay/ModelEvent.h"

class StartStation;
class TargetStation;
class Walker;

using WalkerList = std::vector<hw::Handle<Walker>>;

class LinePath : public hw::ComponentT<LinePath> {
  public:
    /// Half the drawn width when the template sets none (the shipped line's value).
    static constexpr float kDefaultRadius = 0.15f;

    // ---- authored ---------------------------------------------------------------------------
    float _radius = kDefaultRadius;
    hw::Handle<hw::LineRenderer> renderer;

    // ---- run-time state ---------------------------------------------------------------------
    std::vector<hw::Vec3> positions;
    std::vector<float> segmentDists;
    float length = 0;
    bool transporting = false;
    float walkerOffset = 1.5f;
    hw::Handle<StartStation> startStation;
    hw::Handle<TargetStation> targetStation;
    /// The queue, head first: the start station's own list (shared, not copied).
    std::shared_ptr<WalkerList> walkers;
    hw::SequenceHandle walkSequence;
    float headDist = 0;
    int tmp_i = 0;
    /// Raised when this line's walk ends while its level plays (every walker arrived, died or
    /// was refused): the moment to judge the level.
    ModelEvent onWalkEnded;

    float radius() const { return _radius; }
    hw::Vec3 startPos() const { return positions.empty() ? hw::Vec3{} : positions.front(); }

    void SetStartStation(StartStation& station);
    void SetPositions(const std::vector<hw::Vec3>& p, hw::Vec3 mousePos);
    void DrawEnd();
    void CutUnnecessaryPart();
    /// How many points CutUnnecessaryPart would leave, the line itself unchanged. Fewer than two
    /// means the stroke lies wholly within reach of its crowd and its house: no way between.
    size_t PointsAfterTrimming() const;
    void PlusPosition();
    hw::Vec2 GetPostion(float distance) const;
    float GetVel(float duration);
    void Transport(float duration);
    void transportDone();
    void AWalkerDed(Walker& walker);
    /// A walker laid down as a bridge: the head leaves the queue, whichever walker is named
    /// (the second becomes the head where it stands); an empty queue ends the walk.
    void AWalkerBridge(Walker& walker);
    /// The walk's queue emptied while the level was not playing yet (inside the walk's first
    /// step), so its end was not judged; the level judges it once it plays.
    bool WalkEndedUnjudged() const {
        return transporting && walkers != nullptr && walkers->empty();
    }
    Walker* GetHeadWalker() const;
    void Stop();

    void Awake() override;
    void Start() override;
    void RemapReferences(const hw::ReferenceRemap& remap) override;

  private:
    hw::Sequence transport(float duration);
    /// The trimming, on the given lists (the line's own, or copies to look ahead).
    void TrimStart(std::vector<hw::Vec3>& points, std::vector<float>& dists, float& len) const;
    void TrimEnd(std::vector<hw::Vec3>& points, std::vector<float>& dists, float& len) const;
    /// The renderer, looked up on the object when the template left it unset, so a pooled line
    /// is coloured and hidden before its first use rather than after it wakes.
    hw::LineRenderer* Renderer();
    void ShowPositions();
    /// The arrival of the head at the house (open or locked).
    void Arrive(bool petMode);
    /// The second walker becomes the head where it stands: its gap is taken off the head
    /// distance and off every follower's gap, so nobody jumps.
    void ShiftHead();
    /// Arc length at the end of each segment, so a position is found by binary search: every
    /// walker reads one per frame. Rebuilt whenever the segments change here.
    void RebuildArcTable();
    std::vector<float> segmentEnds_;
    float velocity_ = 0;
    bool rotate_ = false;
};
