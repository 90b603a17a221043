#pragma once
// GameData: the one configuration asset of tuning numbers, line colours, the four layer masks
// and the sound clips. Loaded once (assets/config/game_data.json) and shared read-only; readers
// reach it as GamePlay::instance()->data.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "game/gameplay/EColor.h"

class GameData {
  public:
    using Clip = std::shared_ptr<hw::AudioClip>;

    int32_t levelUnlockPetMod = 10;
    int32_t slotMachineSpend = 0;
    int32_t starterPackSkinSetId = 0;
    int32_t starterPackCoinBonus = 0;
    std::vector<int32_t> slotMachineCoinRange;
    int32_t endGameSkinSet = 10;
    int32_t levelBonusSpace = 3;
    int32_t skinOfferSpace = 7;
    int32_t choosePetSkinSpace = 7;
    float walkDuration = 3;
    std::vector<hw::Color> colors;
    hw::LayerMask platformLM;
    hw::LayerMask walkerLM;
    hw::LayerMask homeLM;
    hw::LayerMask trapLM;
    Clip draw;
    Clip hint;
    Clip lose;
    Clip win;
    Clip collectCoin;
    Clip slotMachineClear;
    Clip slotMachineWheel;
    Clip slotMachineWin;
    std::vector<Clip> itemTriggers;
    Clip claimSkin;
    std::vector<Clip> addCoins;
    std::vector<Clip> homeArrives;
    std::vector<Clip> deads;
    std::vector<Clip> musics;
    std::vector<Clip> hits;
    std::vector<Clip> walks;

    /// The line colour of `color`; opaque white when the asset has no entry for it, so a level
    /// using a colour the asset lacks still draws its line.
    hw::Color GetColor(EColor color) const;
    /// A new uniform draw in [range[0], range[1]) from the engine's generator on every read;
    /// the lower bound when the range is empty or inverted. 0 when the range is not authored
    /// (fewer than two entries) instead of reading past the list.
    int32_t slotMachineCoinBonus() const;
};
