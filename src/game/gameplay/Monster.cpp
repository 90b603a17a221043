#include "game/gameplay/Monster.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/PlayContext.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LinePath.h"
#include "game/gameplay/Walker.h"

void Monster::Start() {
    hw::Vec3 local = transform().localScale();
    scale = local.y;
    scales = local;
    lookDir = local.x >= 0 ? 1.0f : -1.0f;
    if (PlayContext* gp = PlayContext::current()) level = hw::Handle<Level>(gp->level());
    if (SoundManager* sm = SoundManager::instance()) sm->PlayRndSfx(appearClips);
    // The wake-up area's picture covers exactly its circle, whatever radius the level gave it,
    // so a player can see where the monster would notice a line.
    if (hw::GameObject* area = trigger.Get())
        if (auto* circle = area->GetComponent<hw::CircleCollider2D>())
            if (auto* picture = area->GetComponent<hw::SpriteRenderer>()) {
                const float d = 2.0f * circle->radius();
                picture->size = {d, d};
            }
}

void Monster::OnTriggerStay2D(hw::Component& otherCollider) {
    const Level* lv = level.Get();
    if (lv == nullptr || !lv->isPlaying || chase) return;
    // Only a walker on a line can name the queue to chase; anything else in the area (or a
    // walker still standing in its crowd) leaves the monster asleep instead of locking it
    // into an empty chase.
    Walker* w = otherCollider.gameObject().GetComponentInParent<Walker>();
    if (w == nullptr || w->path.Get() == nullptr) return;
    chase = true;
    path = w->path;
    if (hw::SkeletonAnimation* sk = skeleton.Get()) sk->SetAnimation(0, "walk", true);
    if (hw::GameObject* area = trigger.Get()) area->SetActive(false);
    hw::AudioSource* src = nullptr;
    if (SoundManager* sm = SoundManager::instance()) src = sm->PlayRndSfx(walkClips);
    walkAS = hw::Handle<hw::AudioSource>(src);
    if (src != nullptr) src->SetLoop(true);
}

void Monster::Update() {
    if (!chase) return;
    const LinePath* line = path.Get();
    Walker* head = line != nullptr ? line->GetHeadWalker() : nullptr;
    target = hw::Handle<Walker>(head);
    if (head == nullptr) {
        Stop();
        return;
    }
    hw::Vec3 me = transform().position();
    hw::Vec3 to = head->transform().position();
    lookDir = to.x - me.x >= 0 ? 1.0f : -1.0f;
    scales.x = scale * lookDir;
    transform().SetLocalScale(scales);

    float step = chaseSpeed * engine().clock().deltaTime();
    hw::Vec2 d{to.x - me.x, to.y - me.y};
    float dist = d.Length();
    if (dist <= step || dist <= 0) {
        transform().SetPosition({to.x, to.y, me.z});
    } else {
        float k = step / dist;
        transform().SetPosition({me.x + d.x * k, me.y + d.y * k, me.z});
    }
}

void Monster::Stop() {
    if (hw::SkeletonAnimation* sk = skeleton.Get()) sk->SetAnimation(0, "idle", true);
    target = {};
    chase = false;
    if (hw::AudioSource* src = walkAS.Get(); src != nullptr && src->isPlaying()) src->Stop();
}

void Monster::OnDestroy() {
    if (hw::AudioSource* src = walkAS.Get(); src != nullptr && src->isPlaying()) src->Stop();
}

void Monster::RemapReferences(const hw::ReferenceRemap& remap) {
    target = remap.Map(target);
    path = remap.Map(path);
    level = remap.Map(level);
    walkAS = remap.Map(walkAS);
}
