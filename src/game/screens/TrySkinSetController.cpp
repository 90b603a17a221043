/*
 * Runs the track on which the player wears a trial skin set while working toward the next one. Its
 * state is the record's three numbers: the trial set, the next set (-1 for none) and a progress
 * count, which the dots show. Refresh draws that state; Check starts trialStep, which unlocks the
 * trial set at tryLevel and at maxLevel promotes the next set through newMission. Both repair the
 * record first, so ids the catalogue does not know are dropped before use.
 */
#include "game/screens/TrySkinSetController.h"

#include <algorithm>
#include <memory>

#include "engine/anim/ParticleEffect.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/data/records/UserData.h"
#include "game/flow/GamePlay.h"
#include "game/screens/ClaimSkin.h"
#include "game/screens/SkinSetIds.h"
#include "game/toolkit/ToolkitSupport.h"

namespace {

constexpr const char* kWhere = "TrySkinSetController.allTrySkinSets";
constexpr const char* kRecordWhere = "the trial record";

bool Unlocked(const UserData& u, int32_t id) {
    return u.unlockedSkinSetIds.Contains(id);
}

}  // namespace

// Record() reads userData without fetching it, so Data() has to run first.
UserData* TrySkinSetController::Data() {
    if (userData == nullptr)
        if (GameManager* gm = GameManager::instance()) userData = &gm->userData();
    return userData;
}

// A record with fewer than three numbers counts as none, so callers may index 0 to 2 freely. Fetch
// the pointer again after newMission or a wait, as the array may have been replaced.
std::vector<int32_t>* TrySkinSetController::Record() const {
    if (userData == nullptr) return nullptr;
    const UserData::IntArray& r = userData->trySkinSetData;
    return r && r->size() >= 3 ? r.get() : nullptr;
}

void TrySkinSetController::SetWidget(bool shown) {
    gameObject().SetActive(shown);
}

void TrySkinSetController::Awake() {
    if (GameManager::instance() == nullptr) return;
    Data();
    RepairRecord();
    std::vector<int32_t>* r = Record();
    // Starts from the top of the list when there is no usable record, or when no next set was left
    // and the trial has run its levels.
    if (r == nullptr || ((*r)[1] < 0 && (*r)[2] >= tryLevel)) newMission(-1);
}

void TrySkinSetController::LateUpdate() {
    // Out of sight (and out of the way of taps) behind the home screen; the track itself keeps
    // its state and its sequences.
    hw::CanvasGroup* group = GetComponent<hw::CanvasGroup>();
    if (group == nullptr) return;
    GamePlay* gp = GamePlay::instance();
    hw::GameObject* home = gp != nullptr ? gp->homeUI.Get() : nullptr;
    const bool atHome = home != nullptr && home->activeInHierarchy();
    group->alpha = atHome ? 0.0f : 1.0f;
    group->blocksRaycasts = !atHome;
}

void TrySkinSetController::RepairRecord() {
    std::vector<int32_t>* r = Record();
    if (r == nullptr) return;
    int32_t& trial = (*r)[0];
    if (trial >= 0 && !skin_ids::Known(trial, kRecordWhere)) {
        trial = -1;
        userData->Save();
    }
    const int32_t next = (*r)[1];
    // An unknown next set is replaced by the one that follows the trial set, and the count starts
    // again at 0.
    if (next >= 0 && !skin_ids::Known(next, kRecordWhere)) newMission(trial);
}

// Makes prevSSId the trial set and looks for the next one after it in the list, without wrapping
// round. With the list 3, 5, 8, 9, prevSSId 5 and 8 already unlocked, the record becomes 5, 9, 0.
// An id not in the list, such as -1, searches from the start. When nothing follows, a trial set is
// still recorded, with -1 as its next.
void TrySkinSetController::newMission(int32_t prevSSId) {
    UserData* u = Data();
    if (u == nullptr) return;
    const auto& order = allTrySkinSets;
    auto at = std::find(order.begin(), order.end(), prevSSId);
    size_t from = at == order.end() ? 0 : static_cast<size_t>(at - order.begin()) + 1;
    int32_t next = -1;
    for (size_t i = from; i < order.size(); ++i) {
        const int32_t id = order[i];
        if (id == prevSSId || Unlocked(*u, id) || !skin_ids::Known(id, kWhere)) continue;
        next = id;
        break;
    }
    if (prevSSId >= 0 || next >= 0) {
        u->SetTrySkinSet(std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{prevSSId, next, 0}));
        SetWidget(true);
        // With a trial set the redraw is left to the caller: trialStep still needs the old preview
        // on screen for its animation.
        if (prevSSId < 0) Refresh();
        return;
    }
    std::vector<int32_t>* r = Record();
    if (r != nullptr && (*r)[2] >= tryLevel) {
        // Every trial skin set is unlocked: the track is over for good.
        u->SetTrySkinSet(std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{-1, -1, 0}));
        SetWidget(false);
    }
}

// Without a main camera or a preview the burst plays wherever the effect already stands.
void TrySkinSetController::PlayBurst() {
    hw::ParticleEffect* ps = fullPS.Get();
    if (ps == nullptr) return;
    // The effect is drawn in the world: it bursts from the world point under the preview.
    hw::SkeletonAnimation* n = nextSSSkeleton.Get();
    hw::RectTransform* rt = n != nullptr ? n->GetComponent<hw::RectTransform>() : nullptr;
    hw::Vec2 screen;
    if (hw::Camera* cam = hw::Camera::main(); cam != nullptr && rt != nullptr &&
                                              rt->LocalToScreenPoint({0, 0}, screen)) {
        const hw::Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
        ps->transform().SetPosition({world.x, world.y, 0});
    }
    ps->gameObject().SetActive(true);
    ps->Play();
}

void TrySkinSetController::ShowDots(int32_t count) {
    for (size_t i = 0; i < progressObjs.size(); ++i)
        skin_ids::SetShown(progressObjs[i], static_cast<int32_t>(i) < count);
}

void TrySkinSetController::Refresh() {
    if (Data() == nullptr) return;
    RepairRecord();
    std::vector<int32_t>* r = Record();
    if (r == nullptr || ((*r)[0] < 0 && (*r)[1] < 0)) {
        SetWidget(false);
        return;
    }
    const int32_t trial = (*r)[0], next = (*r)[1];
    if (next >= 0 && Unlocked(*userData, next)) {
        // Got elsewhere (gift, offer, slot machine): the trial skin is worn for its levels
        // again, toward a new next skin set; drawn now, not a level late.
        newMission(trial);
        std::vector<int32_t>* again = Record();
        // Draws again only if newMission really moved on. It can leave the record as it was when
        // nothing is left to try, and calling Refresh then would recurse without end.
        if (again != nullptr && ((*again)[1] < 0 || !Unlocked(*userData, (*again)[1]))) Refresh();
        return;
    }
    GamePlay* gp = GamePlay::instance();
    // Undoes the enlargement that trialStep leaves on the preview.
    if (hw::SkeletonAnimation* n = nextSSSkeleton.Get())
        n->transform().SetLocalScale({kNextScale, kNextScale, kNextScale});
    ShowDots((*r)[2]);
    if (gp != nullptr) skin_ids::Dress(currentSSSkeleton.Get(), gp->GetWalkerSkeletonDA(0));
    auto nextData = gp != nullptr && next >= 0 ? gp->GetSkinSetData(next).GetWalkerSkeleton(0)
                                               : nullptr;
    if (hw::SkeletonAnimation* n = nextSSSkeleton.Get()) {
        n->gameObject().SetActive(nextData != nullptr);
        if (nextData != nullptr) skin_ids::Dress(n, nextData);
    }
}

void TrySkinSetController::Check(const std::function<void()>& finishCallback) {
    GamePlay* gp = GamePlay::instance();
    VictoryScreen* victory = gp != nullptr ? gp->victoryUI.Get() : nullptr;
    Data();
    RepairRecord();
    std::vector<int32_t>* r = Record();
    if (r == nullptr || ((*r)[0] < 0 && (*r)[1] < 0)) {
        SetWidget(false);
        if (victory != nullptr) victory->SetDelay(true);
        if (finishCallback) finishCallback();
        return;
    }
    SetWidget(true);
    if (victory != nullptr) victory->SetDelay(false);
    // Stops a check still running, so two sequences never work on the same record.
    checkSeq_.Stop();
    checkSeq_ = StartSequence(trialStep(finishCallback));
}

// The callback is taken by value because the sequence outlives the call to Check, whose parameter
// is only a reference.
hw::Sequence TrySkinSetController::trialStep(std::function<void()> finishCallback) {
    const hw::Clock& clock = engine().clock();
    auto finish = [&finishCallback] {
        if (finishCallback) finishCallback();
    };
    // Check has made sure that the record exists. The reference is used only before the first
    // wait.
    std::vector<int32_t>& r = *Record();
    const int32_t trial = r[0];
    // Tests for equality, so the unlock and its dialog do not come again at higher counts.
    const bool unlock = trial >= 0 && r[2] == tryLevel;
    GamePlay* gp = GamePlay::instance();
    if (unlock) {
        // Unlocked before the dialog opens, so the set is kept whatever happens there.
        userData->UnlockSkinSet(trial, true);
        if (ShopScreen* shop = gp != nullptr ? gp->shopUI.Get() : nullptr)
            shop->JustUpdateASkinSet();
    }
    for (float t = 0.5f; t > 0;) {
        t -= clock.deltaTime();
        co_await hw::NextFrame{};
    }
    gp = GamePlay::instance();
    if (Record() == nullptr) {  // the record was replaced meanwhile by something else
        finish();
        co_return;
    }
    ShowDots((*Record())[2]);

    if (unlock) {
        SkinClaimDialog* dialog = gp != nullptr ? gp->claimSkinUI.Get() : nullptr;
        if (dialog != nullptr) {
            // Set before the dialog opens, so a callback that comes at once is not overwritten and
            // the wait below can end.
            waitBuySkinSet = true;
            hw::Handle<TrySkinSetController> self = handle();
            ClaimSkin::OpenForTrial(*dialog, trial, [self] {
                if (TrySkinSetController* c = self.Get()) c->waitBuySkinSet = false;
            });
            gp->IgnoreOffer(true);
        }
        while (waitBuySkinSet) co_await hw::NextFrame{};
        finish();
        // Read again because the callback has just run. With no next set, the whole list is
        // searched once more, which either starts a new track or ends this one.
        std::vector<int32_t>* now = Record();
        if (now == nullptr || (*now)[1] < 0) newMission(-1);
        co_return;
    }

    for (float t = 0.25f; t > 0;) {
        t -= clock.deltaTime();
        co_await hw::NextFrame{};
    }
    std::vector<int32_t>* now = Record();
    // Below maxLevel there is nothing to promote, and the callback comes about 1.05 s after the
    // start (0.5 + 0.25 + 0.3).
    if (now == nullptr || (*now)[2] < maxLevel) {
        for (float t = 0.3f; t > 0;) {
            t -= clock.deltaTime();
            co_await hw::NextFrame{};
        }
        finish();
        co_return;
    }

    // The next skin set becomes the trial skin.
    newMission((*now)[1]);
    for (float t = 0.2f; t > 0;) {
        t -= clock.deltaTime();
        co_await hw::NextFrame{};
    }
    // The preview has not been redrawn since newMission, so what turns and grows here is the set
    // just promoted.
    if (hw::SkeletonAnimation* n = nextSSSkeleton.Get()) {
        hw::Handle<hw::Transform> tr(&n->transform());
        hw::TweenSystem& tw = toolkit::Tweens();
        tw.PunchRotation(tr, {0, 0, 20}, 1.0f, 10, 1.0f);
        tw.TweenScale(tr, {kNextFullScale, kNextFullScale, kNextFullScale}, 0.3f)
            .SetEase(hw::Ease::OutExpo);
    }
    PlayBurst();
    if (SoundManager* sm = SoundManager::instance())
        sm->PlaySfx(GamePlay::Data(GamePlay::instance()).hint, 0, 0.8f);
    // Leaves time to see the burst before the callback lets the flow go on.
    for (float t = 0.6f; t > 0;) {
        t -= clock.deltaTime();
        co_await hw::NextFrame{};
    }
    finish();
}
