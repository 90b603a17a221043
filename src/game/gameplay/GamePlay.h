#pragma once
// GamePlay: the controller of the game scene (GamePlay::instance()). This part holds what the
// gameplay model reads: the configuration, the skin catalogue and the selection look-ups, the
// game mode, the walker pool and the effect pools, and the level being played. The flow of
// play (choosing, starting, judging and tearing down levels, the screens) builds on it.
//
// Authored: data, skinSetAsset, petSDA, walkerPrefabs, hitPool, homePSPool, superManPSPool,
// takeItemPSPool.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "game/data/PetSkinData.h"
#include "game/data/SkinSetAsset.h"
#include "game/data/SkinSetData.h"
#include "game/gameplay/EColor.h"
#include "game/gameplay/EMod.h"
#include "game/gameplay/GameData.h"
#include "game/toolkit/Pair.h"
#include "game/toolkit/Singleton.h"

class HitPool;
class Level;
class ParticlePool;
class PetModData;
class UserData;
class Walker;

class GamePlay : public Singleton<GamePlay> {
  public:
    using AttachmentList = std::vector<Pair<std::string, std::string>>;

    // ---- authored ---------------------------------------------------------------------------
    std::shared_ptr<const GameData> data;
    std::shared_ptr<const SkinSetAsset> skinSetAsset;
    std::shared_ptr<const hw::SkeletonData> petSDA;
    /// Walker templates by EColor value.
    std::vector<hw::Handle<Walker>> walkerPrefabs;
    hw::Handle<HitPool> hitPool;
    hw::Handle<ParticlePool> homePSPool;
    hw::Handle<ParticlePool> superManPSPool;
    hw::Handle<ParticlePool> takeItemPSPool;

    // ---- run-time state ---------------------------------------------------------------------
    EMod currentMod = EMod::normal_mod;
    hw::Handle<Level> playingLevel;
    int32_t playingLevelId = 0;
    /// Every walker ever made; reused by deactivation, never shrunk.
    std::vector<hw::Handle<Walker>> walkersPool;
    /// The player's records, owned by the app controller (null: skin set 0, pet skin 0).
    const UserData* userData = nullptr;
    const PetModData* petmodData = nullptr;
    /// Judgements asked for by finished walks (CheckWin calls).
    int judgeRequests = 0;

    /// The configuration of `gp`, or the defaults when there is no controller or no asset, so
    /// model code never has to test for them.
    static const GameData& Data(const GamePlay* gp);

    void SetMod(EMod mod) { currentMod = mod; }
    /// An inactive pooled walker of that colour, else a new copy of its template under this
    /// object (not activated here; SetData does). Null when the colour has no template.
    Walker* GetWalker(EColor color);

    SkinSetData GetSkinSetData(int skinSetId) const;
    SkinSetData currentSkinSetData() const;
    PetSkinData GetPetSkinData(int skinSetId) const;
    PetSkinData currentPetSkinData() const;
    std::shared_ptr<const hw::SkeletonData> GetWalkerSkeletonDA(int colorId) const;
    std::string GetPetSkinName(int colorId) const;
    AttachmentList GetPetAttachments(int colorId) const;
    AttachmentList GetPetHomeAttachments(int colorId) const;
    std::array<hw::Sprite, 2> GetHouseSprites(int colorId) const;

    /// A line's walk ended while the level is playing: judge it. Counted here; the verdict
    /// (victory, early loss) belongs to the flow of play.
    void CheckWin();
    /// Starts the walk once every crowd of the playing level has its line.
    bool CheckAndGo();
    /// Opens the playing level's hints (tutorial levels ask for it without an ad).
    void Hint(bool showReward);
    void CloseTutorial();

    void RemapReferences(const hw::ReferenceRemap& remap) override;
};
