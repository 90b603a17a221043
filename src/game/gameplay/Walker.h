#pragma once
// Walker: one member of a crowd. It idles in its crowd, is moved by its line's walk sequence
// (approach to the line, then steps along it), looks the way it goes, dies in traps and when it
// meets a walker of another group, and leaves play at its house.
//
// Authored: _color, skeleton, centerTrfm, bodyCollider (looked up on the object when unset),
// touchTarget, skinId, boxSize. The object's tag is the walker's group: walkers of one tag never
// kill each other. Pooled by GamePlay; SetData resets a reused walker fully.

#include <cstdint>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "game/gameplay/EColor.h"

class LinePath;

class Walker : public hw::ComponentT<Walker> {
  public:
    // ---- authored ---------------------------------------------------------------------------
    EColor _color = EColor::blue;
    hw::Handle<hw::SkeletonAnimation> skeleton;
    hw::Handle<hw::Transform> centerTrfm;
    hw::Handle<hw::BoxCollider2D> bodyCollider;
    /// What a press on the figure finds: a box over the whole drawn figure, on its own layer
    /// (the body covers only the lower half). Kept centred on `centerTrfm`. May be unset.
    hw::Handle<hw::BoxCollider2D> touchTarget;
    int32_t skinId = 0;
    hw::Vec2 boxSize{1, 1.2f};

    // ---- run-time state ---------------------------------------------------------------------
    hw::Handle<LinePath> path;
    bool running = false;
    /// Out of play (dead, arrived or posed at home): moves are ignored.
    bool pepsi = false;
    hw::Vec2 pos;
    hw::Vec2 oldPos;
    hw::Vec2 currentDir;
    hw::Vec3 localScale{1, 1, 1};
    float scale = 1;
    hw::LayerMask trapLM;
    hw::LayerMask walkerLM;
    bool lookDirection = false;
    float offset2Head = 0;
    hw::Vec2 currentBoxSize{1, 1.2f};
    hw::Vec2 rayOrigin;
    float rayRadius = 0.4f;
    /// The all-hits result of the swept walker probe, reused by every query.
    std::vector<hw::RaycastHit2D> hits;
    /// The sound kind of the last death (1 trap, 2 collision, 0 silent; -1 never died), so
    /// the one-sound rule of a collision can be observed without an audio device.
    int lastDeathSfx = -1;
    /// Whether the last death was a refusal: the walker reached its house while it was locked.
    bool refusedByLockedHouse = false;
    /// Where the last death happened (the point given to Ded: a swept test's contact point,
    /// not the position the walker was heading for).
    hw::Vec2 lastDeathPos;

    EColor color() const { return _color; }

    void SetData(float scale, hw::Vec2 position);
    void Idle();
    void SetPath(LinePath& line);
    void Run();
    void Move2Path(float dist);
    void SetPos(hw::Vec2 position);
    void Rotate(float vel);
    void SetOffset2Head(float dist) { offset2Head = dist; }
    void CheckTrap();
    void Ded(hw::Vec2 dedPos, int sfxType);
    void Disable();
    void Heart();

    void Awake() override;

  private:
    void ApplyLocalScale();
    void LookAlong(hw::Vec2 dir);
    static Walker* WalkerOf(hw::Collider2D* collider);
};
