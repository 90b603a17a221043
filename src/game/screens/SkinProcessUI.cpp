/*
 * Runs the victory bar from a {target, points} record. Show loads the record once, adds the point
 * and sets the start and end of the rise; OnEnable then starts play, which moves the bar, opens
 * the claim dialog when it is full, and afterwards drains it and draws a new target through
 * newMission. The paths that end or skip the show call Finish, without which the victory screen
 * would keep waiting.
 */
#include "game/screens/SkinProcessUI.h"

#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/data/records/UserData.h"
#include "game/flow/GamePlay.h"
#include "game/screens/ClaimSkin.h"
#include "game/screens/ShopUI.h"
#include "game/screens/SkinSetIds.h"
#include "game/screens/VictoryUI.h"
#include "game/toolkit/JellyEffect.h"

// As a float, 0.135 times 100 is about 13.5000005; snapping to three decimals makes it exactly
// 13.5, a true half that rounds to 14. Without that step it would not count as a half.
std::string SkinProcessUI::PercentText(float fraction) {
    // Snap away the float error first (27/200 is not exactly 0.135), then round halves to even.
    const double snapped = std::round(double(fraction) * 100.0 * 1000.0) / 1000.0;
    const double p = std::nearbyint(snapped);  // the default rounding mode: halves to even
    return std::to_string(static_cast<long long>(p)) + "%";
}

// -1 covers both a missing record and one that stores -1 because no target was left.
int32_t SkinProcessUI::Target() const {
    return currentProgress && currentProgress->size() >= 2 ? (*currentProgress)[0] : -1;
}

void SkinProcessUI::Finish() {
    if (VictoryUI* v = victoryUI.Get()) v->WaitFinish();
}

void SkinProcessUI::ShowTarget(int32_t skinSetId) {
    hw::SkeletonAnimation* sk = skeleton.Get();
    GamePlay* gp = GamePlay::instance();
    if (sk == nullptr || gp == nullptr) return;
    const int color = engine().random().Range(0, 2);
    skin_ids::Dress(sk, gp->GetSkinSetData(skinSetId).GetWalkerSkeleton(color));
}

// Candidates exclude `prevSSId` even when it was not bought. With none left, the record becomes
// {-1, 0}, which Target reports as no target. On false the bar is already hidden and Finish
// called, so callers can simply return.
bool SkinProcessUI::newMission(int32_t prevSSId) {
    availableSkinSetIds = userData != nullptr ? ShopUI::GetDefaultShopSkinSetIds(*userData, prevSSId)
                                              : std::vector<int32_t>{};
    if (!availableSkinSetIds.empty()) {
        const int i = engine().random().Range(0, static_cast<int>(availableSkinSetIds.size()));
        const int32_t id = availableSkinSetIds[static_cast<size_t>(i)];
        currentProgress = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{id, 0});
        userData->SetVictorySkinSet(currentProgress);
        ShowTarget(id);
        return true;
    }
    currentProgress = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{-1, 0});
    if (userData != nullptr) userData->SetVictorySkinSet(currentProgress);
    gameObject().SetActive(false);
    Finish();
    return false;
}

void SkinProcessUI::Show(VictoryUI& victory, bool inc) {
    if (victoryUI.Get() == nullptr) victoryUI = victory.handle();
    increase = inc;
    // Done at the first Show only; later calls go on with the progress held in memory.
    if (!awake) {
        awake = true;
        GameManager* gm = GameManager::instance();
        userData = gm != nullptr ? &gm->userData() : nullptr;
        maxPoint = GamePlay::Data(GamePlay::instance()).endGameSkinSet;
        if (maxPoint < 1) maxPoint = 1;  // a bar of no points would be full forever
        const UserData::IntArray rec = userData != nullptr ? userData->endGameSkinSetData : nullptr;
        if (rec && rec->size() >= 2) {
            // Shares the user data's vector instead of copying it, so the point added below
            // changes the record itself.
            currentProgress = rec;
            const int32_t target = (*rec)[0];
            // A negative target means none was left and is not redrawn; one missing from the
            // catalogue is replaced.
            if (target >= 0 && !skin_ids::Known(target, "the victory record"))
                newMission(target);
            else if ((*rec)[1] >= maxPoint)
                newMission(target);  // the app ended while a full bar was pending
            if (Target() < 0) {
                gameObject().SetActive(false);
                Finish();
                return;
            }
            ShowTarget(Target());
        } else {
            // The default ids start at 1, so 0 excludes nothing.
            newMission(0);
        }
    }
    if (userData == nullptr || !userData->endGameSkinSetData || Target() < 0) {
        gameObject().SetActive(false);
        Finish();
        return;
    }
    gameObject().SetActive(true);
    full = false;
    if (!increase) return;
    // The target may have been bought in the shop since the last victory; the point then goes to a
    // newly drawn one.
    if (userData->boughtSkinSetIds.Contains(Target()))
        if (!newMission(Target())) return;
    std::vector<int32_t>& p = *currentProgress;
    // Taken before the point is added, so the bar rises from the old value: with 3 of 10 points it
    // goes from 0.3 to 0.4.
    currentPercent = float(p[1]) / float(maxPoint);
    p[1] += 1;
    targetPercent = float(p[1]) / float(maxPoint);
    full = p[1] >= maxPoint;
    // A full record is written by the next save; if the app ends first, the next run draws a
    // new target (see above).
    if (!full) userData->SetVictorySkinSet(currentProgress);
    UpdateBar();
}

void SkinProcessUI::OnEnable() {
    if (Target() < 0) {
        if (!awake) return;  // never shown yet: nothing to play
        gameObject().SetActive(false);
        Finish();
        return;
    }
    // Stops an earlier run first, so that two sequences never move the same bar.
    playSeq_.Stop();
    playSeq_ = StartSequence(play());
}

void SkinProcessUI::UpdateBar() {
    if (hw::Text* t = percentText.Get()) t->SetText(PercentText(currentPercent));
    if (hw::Slider* s = slider.Get()) s->SetValueWithoutNotify(currentPercent);
}

hw::Sequence SkinProcessUI::play() {
    const hw::Clock& clock = engine().clock();
    for (float t = 0.8f; t > 0;) {
        t -= clock.deltaTime();
        co_await hw::NextFrame{};
    }
    while (currentPercent < targetPercent) {
        currentPercent = std::min(targetPercent, currentPercent + kRiseSpeed * clock.deltaTime());
        UpdateBar();
        co_await hw::NextFrame{};
    }
    if (!full) {
        Finish();
        co_return;
    }
    // Set before the dialog opens, so a callback that comes at once is not overwritten and the
    // wait below can end.
    waitClaim = true;
    if (JellyEffect* j = jellyEffect.Get()) j->AddForce(6);
    if (SoundManager* sm = SoundManager::instance())
        sm->PlaySfx(GamePlay::Data(GamePlay::instance()).hint, 0, 0.8f);
    for (float t = 1.0f; t > 0;) {
        t -= clock.deltaTime();
        co_await hw::NextFrame{};
    }
    // Copied now because newMission replaces the record, and this target must be left out of the
    // next draw.
    const int32_t target = Target();
    GamePlay* gp = GamePlay::instance();
    SkinClaimDialog* dialog = gp != nullptr ? gp->claimSkinUI.Get() : nullptr;
    if (dialog != nullptr) {
        hw::Handle<SkinProcessUI> self = handle();
        ClaimSkin::OpenForVictoryBar(*dialog, target, [self] {
            if (SkinProcessUI* s = self.Get()) s->waitClaim = false;
        });
        gp->IgnoreOffer(true);
    } else {
        // No dialog will call back, so the wait must not start.
        waitClaim = false;
    }
    while (waitClaim) co_await hw::NextFrame{};
    // Called before the drain, so the victory screen does not wait for it; a full bar takes about
    // 0.67 s to empty.
    Finish();
    targetPercent = 0;
    while (currentPercent > 0) {
        currentPercent = std::max(0.0f, currentPercent - kDrainSpeed * clock.deltaTime());
        UpdateBar();
        co_await hw::NextFrame{};
    }
    hw::SkeletonAnimation* sk = skeleton.Get();
    if (sk != nullptr) sk->gameObject().SetActive(false);
    co_await hw::NextFrame{};
    full = false;
    // The preview hidden above returns only when a new target has dressed it.
    if (newMission(target))
        if (hw::SkeletonAnimation* s = skeleton.Get()) s->gameObject().SetActive(true);
}
