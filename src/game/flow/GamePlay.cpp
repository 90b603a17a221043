/*
 * Runs the flow of play in the game scene and answers the model's look-ups for skins, pools and
 * effects. PlayCurrent picks a level from the player's records, play tears down the old level and
 * instantiates the new one, and the drawing's events lead back into CheckAndGo and CheckWin. A
 * verdict advances the record if the level was the current one, stops the level and opens a result
 * screen. Records must be taken in Start before progress can change, and steps that wait for an ad
 * or a fade finish later in callbacks.
 */
#include "game/flow/GamePlay.h"

#include <spdlog/spdlog.h>

#include "engine/render/Camera.h"
#include "game/ads/BridgeController.h"
#include "game/ads/FirebaseManager.h"
#include "game/ads/GameConfig.h"
#include "game/audio/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/data/records/PetModData.h"
#include "game/data/records/UserData.h"
#include "game/gameplay/DrawLine.h"
#include "game/gameplay/HitPool.h"
#include "game/gameplay/HumanBridge.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/ParticlePool.h"
#include "game/gameplay/StartStation.h"
#include "game/gameplay/TargetStation.h"
#include "game/gameplay/Walker.h"
#include "game/data/RatingPrompt.h"
#include "game/toolkit/ChangeSceneEffect.h"
#include "game/toolkit/Pool.h"

namespace {

template <class T>
T At(const std::vector<T>& v, int i) {
    // An index outside the list yields a default value, so a colour without an entry becomes an
    // empty handle, string or list instead of a read past the end.
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : T{};
}

void Show(const hw::Handle<hw::GameObject>& h, bool on) {
    if (hw::GameObject* go = h.Get()) go->SetActive(on);
}

// The prompt is reached through the app object's link; no prompt wired, no prompt.
bool CheckRate() {
    GameManager* gm = GameManager::instance();
    RatingPrompt* r = gm != nullptr ? gm->rateGameUI.Get() : nullptr;
    return r != nullptr && r->CheckRate();
}

void ShowInter(const std::function<void()>& success, const std::string& placement) {
    if (VOLQ::BridgeController* b = VOLQ::BridgeController::instance()) {
        b->ShowInterAds(success, placement, false);
        return;
    }
    // The contract holds without a bridge too: the caller's step always runs, once.
    success();
}

// The reward comes while a video plays, frames later, and the bridge outlives the game scene:
// it is granted only while the controller that asked still exists.
void ShowRewarded(const hw::Handle<GamePlay>& self, const std::function<void()>& success,
                  const std::string& placement) {
    if (VOLQ::BridgeController* b = VOLQ::BridgeController::instance())
        b->ShowRewardedAds(
            [self, success] {
                if (self.Get() != nullptr) success();
            },
            placement);
    else
        spdlog::warn("GamePlay: no ad bridge; '{}' not granted", placement);
}

void LogEvent(const std::string& name) {
    if (VOLQ::BridgeController* b = VOLQ::BridgeController::instance())
        b->LogEvent(name);
    else
        VOLQ::FirebaseManager::Append(name);
}

}  // namespace

void GamePlay::RemapReferences(const hw::ReferenceRemap& remap) {
    // listened_ needs no mapping: its copy operations leave it empty, so a copied controller
    // subscribes for itself at its next level start.
    for (auto& h : walkersPool) h = remap.Map(h);
    for (auto& h : bridgePool) h = remap.Map(h);
    playingLevel = remap.Map(playingLevel);
}

Walker* GamePlay::GetWalker(EColor color) {
    const Walker* tmpl = At(walkerPrefabs, ColorIndex(color)).Get();
    Walker* w = ReuseOrCopy(walkersPool, tmpl, *this, [color](const Walker& x) {
        return !x.gameObject().activeInHierarchy() && x.color() == color;
    });
    // The log covers a missing template only. Null can come back in other cases too, so callers
    // have to test the result.
    if (w == nullptr && tmpl == nullptr)
        spdlog::error("GamePlay: no walker template for colour {}", ColorName(color));
    return w;
}

HumanBridge* GamePlay::GetHumanBridge(EColor color) {
    const HumanBridge* tmpl = At(humanBridgePrefabs, ColorIndex(color)).Get();
    HumanBridge* b = ReuseOrCopy(bridgePool, tmpl, *this, [color](const HumanBridge& x) {
        return !x.gameObject().activeInHierarchy() && x.color() == color;
    });
    if (b == nullptr && tmpl == nullptr)
        spdlog::error("GamePlay: no bridge template for colour {}", ColorName(color));
    return b;
}

Level* GamePlay::level() const {
    return playingLevel.Get();
}

HitPool* GamePlay::hitEffects() const {
    return hitPool.Get();
}

ParticlePool* GamePlay::homeEffects() const {
    return homePSPool.Get();
}

ParticlePool* GamePlay::superManEffects() const {
    return superManPSPool.Get();
}

ParticlePool* GamePlay::takeItemEffects() const {
    return takeItemPSPool.Get();
}

void GamePlay::ListenToDrawLine() {
    DrawLine* dl = drawLine.Get();
    // play calls this at every level start. Without the comparison a second start would subscribe
    // again, and one ended walk would then ask for two judgements.
    if (dl == nullptr || listened_.drawLine == drawLine) return;
    listened_.drawLine = drawLine;
    // Each reaction runs where the drawing raises it, inside the same frame step.
    auto self = handle();
    dl->onLineAccepted.Add([self] {
        if (GamePlay* gp = self.Get()) gp->CheckAndGo();
    });
    dl->onPointsLaid.Add([self] {
        if (GamePlay* gp = self.Get()) gp->CloseTutorial();
    });
    dl->onWalkEnded.Add([self] {
        if (GamePlay* gp = self.Get()) gp->CheckWin();
    });
}

SkinSetData GamePlay::GetSkinSetData(int skinSetId) const {
    return skinSetAsset != nullptr ? skinSetAsset->GetSkinSetData(skinSetId) : SkinSetData{};
}

SkinSetData GamePlay::currentSkinSetData() const {
    return GetSkinSetData(userData != nullptr ? userData->usingSkinSetId() : 0);
}

PetSkinData GamePlay::GetPetSkinData(int skinSetId) const {
    return skinSetAsset != nullptr ? skinSetAsset->GetPetSkinData(skinSetId) : PetSkinData{};
}

PetSkinData GamePlay::currentPetSkinData() const {
    return GetPetSkinData(petmodData != nullptr ? petmodData->currentSkinId : 0);
}

std::shared_ptr<const hw::SkeletonData> GamePlay::GetWalkerSkeletonDA(int colorId) const {
    return currentSkinSetData().GetWalkerSkeleton(colorId);
}

std::string GamePlay::GetPetSkinName(int colorId) const {
    // At returns by value, so the name outlives the temporary skin record it was picked from.
    return At(currentPetSkinData().skinNames, colorId);
}

GamePlay::AttachmentList GamePlay::GetPetAttachments(int colorId) const {
    return At(currentPetSkinData().attachments, colorId).attachments;
}

GamePlay::AttachmentList GamePlay::GetPetHomeAttachments(int colorId) const {
    return At(currentPetSkinData().homeAttachments, colorId).attachments;
}

std::array<hw::Sprite, 2> GamePlay::GetHouseSprites(int colorId) const {
    return currentSkinSetData().GetHomeSprs(colorId);
}

void GamePlay::Start() {
    GameManager* gm = GameManager::instance();
    if (gm == nullptr) {
        // Without the app object there are no records to play from, so creation stops here, before
        // the home screen and the onCreated hook.
        if (engine().scenes().IsRegistered(0)) {
            engine().scenes().LoadScene(0);
        } else {
            spdlog::error("GamePlay: no app controller and no loading scene");
        }
        return;
    }
    Show(bg, true);
    // The size grows with the ratio: a camRatio of 1.25 gives 12.
    if (hw::Camera* cam = hw::Camera::main()) cam->orthographicSize = gm->camRatio() * 9.6f;
    userData = &gm->userData();
    petmodData = &gm->petmodData();
    Show(gameUI, false);
    OpenHoneUI(true, false);
    // The hook comes last, so it finds the records assigned and the home screen open, and may
    // start a level straight away.
    if (onCreated) onCreated(*this);
}

void GamePlay::SetMod(EMod mod) {
    currentMod = mod;
    if (TrySkinTrack* t = trySkinSetController.Get())
        t->gameObject().SetActive(mod == EMod::normal_mod);
}

void GamePlay::OpenGameUI(bool open) {
    Show(gameUI, open);
}

bool GamePlay::IsPlayingCurrentLevel() const {
    if (currentMod == EMod::pet_mod)
        return petmodData != nullptr && petmodData->currentLevelId == playingLevelId;
    if (userData == nullptr) return false;
    // Compares against the counter that the bonus flag selects. The answer changes as soon as that
    // counter advances, so callers that need it for a verdict must ask before FinishCurrentLevel.
    return (userData->isPlayingBonusLevel ? userData->currentLevelBonusId
                                          : userData->currentLevelId) == playingLevelId;
}

void GamePlay::OpenHoneUI(bool open, bool showInter) {
    auto apply = [this, open] {
        Show(homeUI, open);
        Show(coinText, !open);
        if (SoundManager* sm = SoundManager::instance()) sm->PlayBGMusics(Data(this).musics);
    };
    // With showInter the screens stay as they are until the ad step calls back, and the rating
    // prompt is considered on this route alone.
    if (showInter) {
        ShowInter(
            [apply] {
                apply();
                CheckRate();
            },
            "OpenHomeUI");
        return;
    }
    apply();
}

void GamePlay::PlayCurrent() {
    if (currentMod == EMod::pet_mod) {
        if (petmodData == nullptr) return;
        play(petmodData->currentLevelId);
        // Checked after play, so the choice of pet skin comes up with the level already started.
        if (StartOffer* c = chooseSkinPetModUI.Get()) c->Check();
        return;
    }
    if (userData == nullptr) return;
    const GameData& d = Data(this);
    // With a levelBonusSpace of 3, the third counted win makes a bonus level due. With three bonus
    // templates, ids 0 to 2 qualify and id 3 does not, so a used-up bonus list leads back to
    // normal levels.
    const bool bonus =
        levelBonusCheck >= d.levelBonusSpace &&
        userData->currentLevelBonusId < static_cast<int32_t>(levelBonusPrefabs.size());
    // Stored before any call to play, because CurrentList and the choice of skin both read this
    // flag.
    userData->SetIsBonusLevel(bonus);
    if (userData->isPlayingBonusLevel) {
        if (!ignoreOffer) {
            // Reset before the answer is known, so a declined offer also waits for a full new run
            // of wins.
            levelBonusCheck = 0;
            auto accept = [this] {
                if (userData != nullptr) play(userData->currentLevelBonusId);
            };
            auto reject = [this] {
                if (userData == nullptr) return;
                // The flag has to be cleared before play; otherwise the normal level id would
                // index the bonus list.
                userData->SetIsBonusLevel(false);
                play(userData->currentLevelId);
            };
            if (BonusLevelOffer* ui = levelBonusUI.Get()) {
                ui->Show(accept, reject);
            } else {
                // Without the offer screen the offer cannot be answered; play on normally.
                spdlog::warn("GamePlay: no bonus-level screen; bonus level declined");
                reject();
            }
            return;
        }
        // levelBonusCheck is not reset on this path, so the bonus offer is only put off and comes
        // up again at the next start.
        userData->SetIsBonusLevel(false);
        play(userData->currentLevelId);
        ignoreOffer = false;
        return;
    }
    play(userData->currentLevelId);
    bool offer = false;
    // The pet-mode popup is asked first, whatever ignoreOffer says. The flag holds back the skin
    // offer below and is used up by this start either way.
    if (StartOffer* p = petModPopup.Get()) offer = p->Check();
    if (offer) {
        ignoreOffer = false;
    } else if (ignoreOffer) {
        ignoreOffer = false;
    } else if (StartOffer* s = skinOfferUI.Get()) {
        offer = s->Check();
    }
    const bool rated = CheckRate();
    checkOpenSlotMachine += 1;
    // A blocked start still counts. If an offer opens on the fifth start, the counter stays at 5,
    // and a free sixth start raises it to 6 and goes through instead of waiting for five more.
    if (offer || rated || checkOpenSlotMachine < 5) return;
    // Cleared before the coin test, so a player who is short of coins waits another five starts.
    checkOpenSlotMachine = 0;
    if (userData->currentCoin >= d.slotMachineSpend)
        if (SlotMachineScreen* m = slotMachine.Get()) m->Open();
}

// Pet mode is tested first, so a bonus flag left in the normal record has no effect there.
const std::vector<hw::Handle<Level>>& GamePlay::CurrentList() const {
    if (currentMod == EMod::pet_mod) return levelPetModPrefabs;
    if (userData != nullptr && userData->isPlayingBonusLevel) return levelBonusPrefabs;
    return levelPrefabs;
}

void GamePlay::play(int32_t levelId) {
    ListenToDrawLine();
    if (LoseScreen* l = loseUI.Get()) l->Close();
    // Runs before the template is looked up, so the previous level is gone even when the requested
    // one turns out not to exist.
    ClearTrash();
    collectedCoin = 0;
    Show(coinText, false);
    const auto& list = CurrentList();
    Level* tmpl = levelId >= 0 && levelId < static_cast<int32_t>(list.size())
                      ? list[static_cast<size_t>(levelId)].Get()
                      : nullptr;
    // An id outside the list is the ordinary end of content and stays quiet; an id inside it with
    // an empty handle is a wiring error and is logged. Both end on the prepare-update screen.
    if (levelId >= 0 && levelId < static_cast<int32_t>(list.size()) && tmpl == nullptr)
        spdlog::error("GamePlay: level {} of its list has no template", levelId);
    // Returning here leaves playingLevelId at the last level that did start.
    if (tmpl == nullptr) {
        Show(gameUI, false);
        Show(prepareUpdateUI, true);
        return;
    }
    if (currentMod == EMod::normal_mod)
        if (TrySkinTrack* t = trySkinSetController.Get()) t->Refresh();
    playingLevelId = levelId;
    // Listeners see the new playingLevelId, but playingLevel is still empty until the copy below
    // is made.
    onLevelChanged.Invoke();
    Level* level = engine().Instantiate(*tmpl, &transform());
    playingLevel = level != nullptr ? level->handle() : hw::Handle<Level>{};
    if (level != nullptr)
        level->onTutorialShown.Add([self = handle()] {
            if (GamePlay* gp = self.Get()) Show(gp->hintBtn, false);
        });
    Show(hintBtn, true);
    Show(gameUI, true);
}

void GamePlay::ClearTrash() {
    if (Level* level = playingLevel.Get()) engine().Destroy(level->gameObject());
    playingLevel = {};
    if (DrawLine* dl = drawLine.Get()) dl->Clear();
    // Walkers and bridges are switched off, not destroyed, which is what makes them match the
    // inactive test in GetWalker and GetHumanBridge for the next level.
    for (const auto& h : walkersPool)
        if (Walker* w = h.Get()) w->gameObject().SetActive(false);
    for (const auto& h : bridgePool)
        if (HumanBridge* b = h.Get()) b->gameObject().SetActive(false);
}

// Called for each ended walk. While some paths are unfinished only an early loss can be declared;
// once all are finished the level itself decides between win and loss.
void GamePlay::CheckWin() {
    Level* level = playingLevel.Get();
    // A walk that ends after the level has stopped is neither judged nor counted, so one play gets
    // a single verdict.
    if (level == nullptr || !level->isPlaying) return;
    ++judgeRequests;
    DrawLine* dl = drawLine.Get();
    if (dl == nullptr) {
        spdlog::error("GamePlay: no line drawing to judge the level by");
        return;
    }
    // Read before the record advances: playing level 4 with the counter at 4 is true here, but
    // would be false once FinishCurrentLevel has made it 5.
    const bool isCurrentLevel = IsPlayingCurrentLevel();
    if (dl->AllPathsFinished()) {
        if (level->CheckWin()) {
            auto openVictory = [this, isCurrentLevel] {
                if (VictoryScreen* v = victoryUI.Get()) {
                    v->SetDelay(true);
                    v->Open(isCurrentLevel);
                }
                Show(coinText, true);
            };
            // isCurrentLevel can be true only when the record of the current mode exists, so the
            // pointers in this branch and the next are used without a test.
            if (isCurrentLevel && currentMod == EMod::pet_mod) {
                petmodData->FinishCurrentLevel();
                openVictory();
            } else if (isCurrentLevel) {
                const bool bonus = userData->isPlayingBonusLevel;
                userData->FinishCurrentLevel();
                if (bonus) {
                    openVictory();
                } else {
                    // Counted for normal wins of the current level only; replays of other levels
                    // and bonus wins do not bring the next bonus offer closer.
                    levelBonusCheck += 1;
                    // Handed to the try-skin track as its last step, so the victory screen waits
                    // for the track's progress. Unlike openVictory, it does not ask the screen for
                    // a delay.
                    auto finish = [this, isCurrentLevel] {
                        if (VictoryScreen* v = victoryUI.Get()) v->Open(isCurrentLevel);
                        Show(coinText, true);
                    };
                    if (TrySkinTrack* t = trySkinSetController.Get())
                        t->Check(finish);
                    else
                        finish();
                }
            } else {
                // Winning a level that is not the current one shows the screen but leaves the
                // record alone.
                openVictory();
            }
            if (SoundManager* sm = SoundManager::instance()) sm->PlaySfx(Data(this).win, 0, 0.8f);
            Judged(*level, true);
        } else {
            if (LoseScreen* l = loseUI.Get()) l->Open(isCurrentLevel, 0);
            Judged(*level, false);
        }
    } else {
        // No verdict yet: the game screen stays up and the next ended walk asks again.
        if (!dl->CheckEarlyLose()) return;
        Judged(*level, false);
        if (LoseScreen* l = loseUI.Get()) l->Open(isCurrentLevel, 0);
    }
    Show(gameUI, false);
}

void GamePlay::Judged(Level& level, bool win) {
    // Stopped before the listener is told, so onJudged may tear the level down or start another
    // one.
    level.Done();
    if (onJudged) onJudged(win);
}

void GamePlay::Replay(bool ignoreInterAd) {
    // Copied now because the ad may finish later; the callback replays the level that was asked
    // for, not whatever id the field holds by then.
    const int32_t id = playingLevelId;
    const std::string placement = "Replay_" + std::to_string(id);
    // Levels below the configured threshold replay at once. Only this direct route logs the
    // placement, for example Replay_12 for level 12.
    if (!ignoreInterAd && id >= VOLQ::GameConfig::LevelShowInterAd()) {
        ShowInter([this, id] { play(id); }, placement);
        return;
    }
    play(id);
    LogEvent(placement);
}

void GamePlay::SkipCurrenLevel() {
    const bool bonus = userData != nullptr && userData->isPlayingBonusLevel;
    // Leaving a bonus level or a level that is not the current one costs no video and does not
    // advance a counter; PlayCurrent then chooses the next level afresh.
    if (bonus || !IsPlayingCurrentLevel()) {
        if (Level* level = playingLevel.Get()) level->Done();
        PlayCurrent();
        return;
    }
    ShowRewarded(
        handle(),
        [this] {
            // Progress moves only inside the reward callback, so a video that brings no reward
            // leaves level and record as they were. The level is looked up here because it may
            // have changed during the wait.
            if (Level* level = playingLevel.Get()) level->Done();
            if (currentMod == EMod::pet_mod) {
                if (petmodData != nullptr) petmodData->FinishCurrentLevel();
            } else if (userData != nullptr) {
                userData->FinishCurrentLevel();
            }
            PlayCurrent();
        },
        "SkipLevel");
}

void GamePlay::GoHome() {
    // Cleared while leaving, so the skin look-ups stop returning the bonus skin on the home
    // screen.
    if (userData != nullptr) userData->SetIsBonusLevel(false);
    // Stopped ahead of the fade, since teardown waits for the callback and walks could still end
    // in the meantime.
    if (Level* level = playingLevel.Get()) level->Done();
    auto covered = [this] {
        ClearTrash();
        Show(gameUI, false);
        OpenHoneUI(true, true);
    };
    GameManager* gm = GameManager::instance();
    ChangeSceneEffect* fade = gm != nullptr ? gm->changeSceneEffect.Get() : nullptr;
    if (fade != nullptr)
        fade->Play(0.5f, 0.5f, covered);
    else
        covered();
}

void GamePlay::ReplayFromBegin() {
    Show(prepareUpdateUI, false);
    if (currentMod == EMod::pet_mod) {
        if (petmodData != nullptr) petmodData->RestartLevels();
    } else if (userData != nullptr) {
        // Resets the normal level id only; currentLevelBonusId keeps its value, so bonus levels
        // already finished are not offered again.
        userData->RestartLevels();
    }
    PlayCurrent();
}

void GamePlay::_VideoNext() {
    if (userData == nullptr) return;
    // With ten levels, id 8 moves on to 9 and id 9 stays. The size is cast before the subtraction,
    // so an empty list gives -1 rather than a huge unsigned number.
    if (userData->currentLevelId < static_cast<int32_t>(levelPrefabs.size()) - 1) {
        levelBonusCheck += 1;
        userData->FinishCurrentLevel();
        PlayCurrent();
    }
}

void GamePlay::_VideoPrev() {
    if (userData == nullptr) return;
    if (userData->currentLevelId > 0) {
        userData->PrevCurrentLevel();
        PlayCurrent();
    }
}

bool GamePlay::CheckAndGo() {
    Level* level = playingLevel.Get();
    // Until the level accepts the start, the hint button stays available.
    if (level == nullptr || !level->CheckAndGo()) return false;
    Show(hintBtn, false);
    return true;
}

void GamePlay::Hint(bool showReward) {
    if (!showReward) {
        Show(hintBtn, false);
        if (Level* level = playingLevel.Get()) level->OpenHints();
        return;
    }
    ShowRewarded(
        handle(),
        [this] {
            // Hidden only when the reward arrives, so a player who gets none can ask for the hint
            // again.
            Show(hintBtn, false);
            if (Level* level = playingLevel.Get()) level->OpenHints();
            if (SoundManager* sm = SoundManager::instance()) sm->PlaySfx(Data(this).hint, 0, 0.8f);
        },
        "Hint");
}

void GamePlay::CloseTutorial() {
    if (Level* level = playingLevel.Get()) level->CloseTutorial();
}
