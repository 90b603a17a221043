#pragma once
// GamePlay: the controller of the game scene (GamePlay::instance()). It serves the gameplay
// model as its PlayContext (the configuration, the skin catalogue and the selection look-ups,
// the game mode, the walker pool and the effect pools, the level being played) and runs the
// flow of play: choosing and starting levels with the offers in front of them, judging a level
// when a line's walk ends, tearing levels down, and the player's actions (replay, skip, hint,
// home).
//
// The model tells it what happened through events, subscribed here: the drawing's "line
// accepted" (start the walk), "points laid" (close the tutorial) and "walk ended" (judge), and
// a tutorial level's "tutorial shown" (hide the hint button). The screens it opens are reached
// through the interfaces of FlowScreens.h.
//
// Authored: data, skinSetAsset, petSDA, walkerPrefabs, humanBridgePrefabs, levelPrefabs,
// levelBonusPrefabs, levelPetModPrefabs, hitPool, homePSPool, superManPSPool, takeItemPSPool,
// hintBtn, homeUI, gameUI, bg, prepareUpdateUI, coinText, drawLine and the screens (claimSkinUI among them) (all optional:
// an absent screen is skipped, so a bare controller can still play levels).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "game/data/PetSkinData.h"
#include "game/data/SkinSetAsset.h"
#include "game/data/SkinSetData.h"
#include "game/data/records/Gen.h"
#include "game/flow/FlowScreens.h"
#include "game/gameplay/EColor.h"
#include "game/gameplay/EMod.h"
#include "game/gameplay/GameData.h"
#include "game/gameplay/PlayContext.h"
#include "game/toolkit/Pair.h"
#include "game/toolkit/Singleton.h"

class DrawLine;
class HitPool;
class HumanBridge;
class Level;
class ParticlePool;
class PetModData;
class UserData;
class Walker;

class GamePlay : public Singleton<GamePlay>, public PlayContext {
  public:
    using AttachmentList = PlayContext::AttachmentList;

    // ---- authored ---------------------------------------------------------------------------
    std::shared_ptr<const GameData> data;
    std::shared_ptr<const SkinSetAsset> skinSetAsset;
    std::shared_ptr<const hw::SkeletonData> petSDA;
    /// Walker templates by EColor value.
    std::vector<hw::Handle<Walker>> walkerPrefabs;
    /// Bridge templates by EColor value.
    std::vector<hw::Handle<HumanBridge>> humanBridgePrefabs;
    hw::Handle<HitPool> hitPool;
    hw::Handle<ParticlePool> homePSPool;
    hw::Handle<ParticlePool> superManPSPool;
    hw::Handle<ParticlePool> takeItemPSPool;
    /// Level templates: normal levels (index = level id), bonus levels, pet-mode levels.
    std::vector<hw::Handle<Level>> levelPrefabs;
    std::vector<hw::Handle<Level>> levelBonusPrefabs;
    std::vector<hw::Handle<Level>> levelPetModPrefabs;
    hw::Handle<hw::GameObject> hintBtn;
    hw::Handle<hw::GameObject> homeUI;
    hw::Handle<hw::GameObject> gameUI;
    hw::Handle<hw::GameObject> bg;
    /// Shown when the current level id is past the end of its list.
    hw::Handle<hw::GameObject> prepareUpdateUI;
    hw::Handle<hw::GameObject> coinText;
    hw::Handle<DrawLine> drawLine;
    hw::Handle<StartOffer> skinOfferUI;
    hw::Handle<StartOffer> chooseSkinPetModUI;
    hw::Handle<BonusLevelOffer> levelBonusUI;
    hw::Handle<TrySkinTrack> trySkinSetController;
    hw::Handle<VictoryScreen> victoryUI;
    hw::Handle<LoseScreen> loseUI;
    hw::Handle<SkinClaimDialog> claimSkinUI;
    hw::Handle<SlotMachineScreen> slotMachine;
    hw::Handle<ShopScreen> shopUI;
    hw::Handle<StartOffer> petModPopup;

    // ---- run-time state ---------------------------------------------------------------------
    EMod currentMod = EMod::normal_mod;
    hw::Handle<Level> playingLevel;
    int32_t playingLevelId = 0;
    /// Every walker ever made; reused by deactivation, never shrunk.
    std::vector<hw::Handle<Walker>> walkersPool;
    std::vector<hw::Handle<HumanBridge>> bridgePool;
    /// The player's records, owned by the app controller (null: skin set 0, pet skin 0, and
    /// the flow operations that need them do nothing).
    UserData* userData = nullptr;
    PetModData* petmodData = nullptr;
    /// Normal-level starts since the slot machine was last considered.
    int32_t checkOpenSlotMachine = 0;
    /// Normal wins of the current level since the last bonus-level offer.
    int32_t levelBonusCheck = 0;
    /// Skip the next start's offers (set when a skin-claim dialog opens).
    bool ignoreOffer = false;
    /// Coins picked up in the current play.
    int32_t collectedCoin = 0;
    /// Raised each time a level is about to be instantiated.
    Gen onLevelChanged;
    /// Judgements asked for by finished walks (CheckWin calls while a level plays).
    int judgeRequests = 0;
    /// Raised after every verdict (win or loss) with true for a win; the headless runner
    /// stops on it.
    std::function<void(bool win)> onJudged;

    /// Run at the end of creation in the game scene: the app fills the level lists here from
    /// the game's configuration (the headless runner puts its one level there and plays it).
    static inline std::function<void(GamePlay&)> onCreated;

    /// The configuration of `gp`, or the defaults when there is no controller or no asset.
    static const GameData& Data(const GamePlay* gp) { return PlayContext::Data(gp); }

    /// Creation in the game scene: takes the records from the app controller (or sends the
    /// player back to the loading scene without it), fits the camera, shows the home screen.
    void Start() override;

    /// Shown exactly in normal mode: the try-skin controller's object.
    void SetMod(EMod mod);
    void IgnoreOffer(bool value) { ignoreOffer = value; }
    void CollectCoin(int32_t amount) override { collectedCoin += amount; }
    void OpenGameUI(bool open);
    bool IsPlayingCurrentLevel() const;

    /// Shows or hides the home screen (after an interstitial when `showInter`) and starts the
    /// background music.
    void OpenHoneUI(bool open, bool showInter);
    /// Starts the player's current level of the current mode, with the offers in front of it.
    void PlayCurrent();
    /// Instantiates level `levelId` of the current list (or shows the exhausted-list screen).
    void play(int32_t levelId);
    /// Tears the playing level down: level destroyed, lines cleared, walkers back to the pool.
    void ClearTrash();
    void Replay(bool ignoreInterAd);
    void SkipCurrenLevel();
    void GoHome();
    void ReplayFromBegin();
    void _VideoNext();
    void _VideoPrev();
    /// The list `play` reads in the current mode and record state.
    const std::vector<hw::Handle<Level>>& CurrentList() const;
    /// An inactive pooled walker of that colour, else a new copy of its template under this
    /// object (not activated here; SetData does). Null when the colour has no template.
    Walker* GetWalker(EColor color) override;
    /// The same over bridgePool and humanBridgePrefabs.
    HumanBridge* GetHumanBridge(EColor color) override;

    SkinSetData GetSkinSetData(int skinSetId) const;
    SkinSetData currentSkinSetData() const override;
    PetSkinData GetPetSkinData(int skinSetId) const;
    PetSkinData currentPetSkinData() const;
    std::shared_ptr<const hw::SkeletonData> GetWalkerSkeletonDA(int colorId) const override;
    std::string GetPetSkinName(int colorId) const override;
    AttachmentList GetPetAttachments(int colorId) const override;
    AttachmentList GetPetHomeAttachments(int colorId) const override;
    std::array<hw::Sprite, 2> GetHouseSprites(int colorId) const override;

    // ---- the rest of the model's view (PlayContext) ------------------------------------------
    const GameData* gameData() const override { return data.get(); }
    EMod mode() const override { return currentMod; }
    Level* level() const override;
    std::shared_ptr<const hw::SkeletonData> petSkeleton() const override { return petSDA; }
    HitPool* hitEffects() const override;
    ParticlePool* homeEffects() const override;
    ParticlePool* superManEffects() const override;
    ParticlePool* takeItemEffects() const override;

    /// A line's walk ended: win when every line finished and every house is full, loss as soon
    /// as a finished line's house is short. Nothing once the level stopped playing.
    void CheckWin();
    /// Starts the walk once every crowd of the playing level has its line.
    bool CheckAndGo();
    /// Opens the playing level's hints (after a rewarded ad when `showReward`).
    void Hint(bool showReward);
    void CloseTutorial();

    void RemapReferences(const hw::ReferenceRemap& remap) override;

  private:
    /// Stops the judged level and tells the listener.
    void Judged(Level& level, bool win);
    /// Subscribes to the drawing's events, once per drawing (the field may be wired after
    /// creation, so this runs at every level start).
    void ListenToDrawLine();
    // The drawing subscribed to; a copy of the controller is subscribed to nothing yet.
    struct Listened {
        hw::Handle<DrawLine> drawLine;
        Listened() = default;
        Listened(const Listened&) {}
        Listened& operator=(const Listened&) { return *this; }
    };
    Listened listened_;
};
