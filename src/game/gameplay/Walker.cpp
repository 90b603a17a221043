#include "game/gameplay/Walker.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/PlayContext.h"
#include "game/gameplay/HitPool.h"
#include "game/gameplay/LinePath.h"
#include "game/toolkit/Extension.h"

namespace {

constexpr float kEpsilon = 0.00001f;
// Sideways speed squared above which the character mirrors (about 0.35 units per second), so
// it does not flicker on vertical stretches of a line.
constexpr float kMirrorSpeedSq = 0.125f;

hw::Vec2 Flat(hw::Vec3 v) {
    return {v.x, v.y};
}

}  // namespace

void Walker::Awake() {
    if (bodyCollider.Get() == nullptr)
        bodyCollider = hw::Handle<hw::BoxCollider2D>(GetComponent<hw::BoxCollider2D>());
}


void Walker::ApplyLocalScale() {
    transform().SetLocalScale(localScale);
}

void Walker::LookAlong(hw::Vec2 dir) {
    if (dir.SqrLength() <= 0) return;  // no direction: keep the current facing
    transform().SetRotationZ(std::atan2(dir.y, dir.x) * hw::kRad2Deg - 90.0f);
}

void Walker::SetData(float s, hw::Vec2 position) {
    scale = s;
    rayRadius = s * 0.4f;
    localScale = {s, s, s};
    ApplyLocalScale();
    currentBoxSize = boxSize * s;

    transform().SetPosition({position, 0});
    pos = oldPos = position;
    running = false;
    pepsi = false;

    PlayContext* gp = PlayContext::current();
    const GameData& data = PlayContext::Data(gp);
    trapLM = data.trapLM;
    walkerLM = data.walkerLM;

    if (hw::Transform* c = centerTrfm.Get()) c->SetLocalEulerAngles({0, 0, 0});

    hw::SkeletonAnimation* sk = skeleton.Get();
    if (gp != nullptr && gp->mode() == EMod::pet_mod) {
        lookDirection = false;
        if (sk != nullptr && gp->petSkeleton() != nullptr) {
            sk->SetSkeletonData(gp->petSkeleton());
            sk->SetSkin(gp->GetPetSkinName(ColorIndex(_color)));
            sk->skeleton().SetSlotsToSetupPose();
            sk->Refresh();
            for (const auto& p : gp->GetPetAttachments(skinId)) sk->SetAttachment(p.t1, p.t2);
        }
    } else {
        SkinSetData set = gp != nullptr ? gp->currentSkinSetData() : SkinSetData{};
        lookDirection = set.lookDirection;
        // A set without a skeleton for this colour keeps the template's look (placeholders).
        if (auto da = set.GetWalkerSkeleton(ColorIndex(_color)); sk != nullptr && da != nullptr)
            sk->SetSkeletonData(da);
    }

    if (bodyCollider.Get() == nullptr)
        bodyCollider = hw::Handle<hw::BoxCollider2D>(GetComponent<hw::BoxCollider2D>());
    hw::BoxCollider2D* body = bodyCollider.Get();
    hw::Transform* center = centerTrfm.Get();
    const hw::Vec2 figureCentre = lookDirection ? hw::Vec2{0, -0.172f} : hw::Vec2{0, 0.628f};
    if (lookDirection) {
        if (body != nullptr) body->SetOffset({0, 0});
    } else {
        if (body != nullptr) body->SetOffset({0, body->size().y * 0.5f});
    }
    if (center != nullptr) center->SetLocalPosition({figureCentre, 0});
    // Over the figure as it is drawn now (standing up, or seen from above).
    if (hw::BoxCollider2D* touch = touchTarget.Get()) touch->SetOffset(figureCentre);

    transform().SetLocalEulerAngles({0, 0, 0});
    gameObject().SetActive(true);
    Idle();
}

void Walker::Idle() {
    hw::SkeletonAnimation* sk = skeleton.Get();
    if (sk == nullptr) return;
    hw::TrackEntry* e = sk->SetAnimation(0, "idle", true);
    if (e == nullptr) return;
    // Random speed and phase so a crowd does not move in step.
    hw::Random& rnd = engine().random();
    e->timeScale = rnd.Range(0.95f, 1.05f);
    e->trackTime = rnd.Range(0.0f, e->AnimationEnd());
}

void Walker::SetPath(LinePath& line) {
    path = line.handle();
    currentDir = Flat(line.startPos()) - oldPos;
    localScale.x = scale * (currentDir.x >= 0 ? 1.0f : -1.0f);
    ApplyLocalScale();
}

void Walker::Run() {
    if (running) return;
    running = true;
    PlayContext* gp = PlayContext::current();
    bool pets = gp != nullptr && gp->mode() == EMod::pet_mod;
    if (!pets)
        if (hw::SkeletonAnimation* sk = skeleton.Get()) sk->SetAnimation(0, "run", true);
}

void Walker::Move2Path(float dist) {
    LinePath* line = path.Get();
    if (line == nullptr) return;
    float own = currentDir.Length();
    if (dist >= own) return;  // the queue has not reached this walker yet
    Run();
    hw::Vec2 u = own <= kEpsilon ? hw::Vec2{} : currentDir / own;
    pos = Flat(line->startPos()) - u * dist;
    transform().SetPosition({pos, 0});
    if (lookDirection) LookAlong(currentDir);
}

void Walker::SetPos(hw::Vec2 position) {
    if (!pepsi) {
        pos = position;
        currentDir = pos - oldPos;
        if (lookDirection) LookAlong(currentDir);
        float dt = hw::Time().deltaTime();
        float v = dt > 0 ? (pos.x - oldPos.x) / dt : 0.0f;
        if (v * v > kMirrorSpeedSq) {
            localScale.x = scale * (currentDir.x >= 0 ? 1.0f : -1.0f);
            ApplyLocalScale();
        }
        CheckTrap();
        transform().SetPosition({pos, 0});
    }
    oldPos = pos;
}

void Walker::Rotate(float vel) {
    hw::Transform* c = centerTrfm.Get();
    if (c == nullptr) return;
    hw::Vec3 e = c->localEulerAngles();
    e.z -= 90.0f * vel * hw::Time().deltaTime();
    c->SetLocalEulerAngles(e);
}

Walker* Walker::WalkerOf(hw::Collider2D* collider) {
    if (collider == nullptr) return nullptr;
    return collider->gameObject().GetComponentInParent<Walker>();
}

void Walker::CheckTrap() {
    const std::string& myTag = gameObject().tag();
    // 1-2: this frame's box (the new position is applied after the tests) in a trap.
    hw::Vec2 center = Flat(transform().position()) + hw::Vec2{0, 0.5f * scale};
    if (hw::Physics2D::OverlapBox(center, currentBoxSize, 0, trapLM) != nullptr) {
        Ded(pos, 1);
        return;
    }
    // 3: another walker's body in the box. The own body always overlaps the box, so it is
    // left out; otherwise this test would always report it and the swept tests could never
    // run. Overlaps come in creation order, so which walker is reported is repeatable.
    if (hw::Collider2D* other =
            hw::Physics2D::OverlapBox(center, currentBoxSize, 0, walkerLM, bodyCollider.Get())) {
        if (other->gameObject().tag() == myTag) return;
        Walker* w = WalkerOf(other);
        hw::Vec2 m = (pos + Flat(other->transform().position())) * 0.5f;
        Ded(m, 2);
        if (w != nullptr && w != this) w->Ded(m, 0);
        return;
    }
    // 4-6: what was passed over between the last frame and this one.
    float dist = currentDir.Length();
    if (dist <= kEpsilon) return;  // no movement: nothing was passed over
    rayOrigin = oldPos + hw::Vec2{0, 0.3f * scale};
    if (hw::RaycastHit2D hit =
            hw::Physics2D::CircleCast(rayOrigin, rayRadius, currentDir, dist, trapLM)) {
        Ded(hit.point, 1);
        return;
    }
    hw::Physics2D::CircleCastAll(rayOrigin, rayRadius, currentDir, dist, walkerLM, hits);
    for (const hw::RaycastHit2D& h : hits) {
        if (h.collider == nullptr || h.collider->gameObject().tag() == myTag) continue;
        Walker* w = WalkerOf(h.collider);
        hw::Vec2 point = h.point;
        Ded(point, 2);
        if (w != nullptr && w != this) w->Ded(point, 0);
        return;
    }
}

void Walker::Ded(hw::Vec2 dedPos, int sfxType) {
    PlayContext* gp = PlayContext::current();
    if (gp != nullptr)
        if (HitPool* pool = gp->hitEffects())
            if (auto* fx = pool->GetEntity()) {
                fx->transform().SetPosition({dedPos, 0});
                fx->gameObject().SetActive(true);
            }
    Disable();
    if (LinePath* line = path.Get()) line->AWalkerDed(*this);

    lastDeathSfx = sfxType;
    lastDeathPos = dedPos;
    refusedByLockedHouse = false;
    SoundManager* sm = SoundManager::instance();
    if (sm == nullptr) return;
    const GameData& data = PlayContext::Data(gp);
    hw::AudioSource* src = nullptr;
    if (sfxType == 2)
        src = sm->PlayRndSfx(data.hits);
    else if (sfxType == 1)
        src = sm->PlayRndSfx(data.deads);
    Extension::SetRandonPitch(src, 0.05f);
}

void Walker::Disable() {
    pepsi = true;
    gameObject().SetActive(false);
}

void Walker::Heart() {
    pepsi = true;
    if (hw::Transform* c = centerTrfm.Get()) c->SetLocalEulerAngles({0, 0, 0});
    hw::SkeletonAnimation* sk = skeleton.Get();
    if (sk == nullptr) return;
    if (PlayContext* gp = PlayContext::current())
        for (const auto& p : gp->GetPetHomeAttachments(skinId)) sk->SetAttachment(p.t1, p.t2);
    sk->SetAttachment("m", "");
    sk->SetAnimation(0, "win", true);
}
