#pragma once
// CoinManager: pays earned coins as a swarm of coin sprites that burst out of where the reward
// is shown and fly one after the other into the coin counter; each coin pays its share as it
// lands, so the counter ticks up coin by coin, and the record is saved once, when the last
// coin of a flight lands. It owns the pool of flying coins (every coin ever made, reused when
// inactive; it only grows).
//
// Authored: coinPrefab (the FlyCoin template), coinUITrfm (the counter's icon, the target).
// Without a coin template a flight still pays and saves, each coin at its landing moment,
// with nothing shown.

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "game/toolkit/Singleton.h"

class FlyCoin;
class UserData;

class CoinManager : public Singleton<CoinManager> {
  public:
    /// Wait between two coins of a flight, and the burst's length and reach.
    static constexpr float kSpawnInterval = 0.07f;
    static constexpr float kBurstSeconds = 0.3f;
    static constexpr float kBurstRadius = 1.5f;

    hw::Handle<FlyCoin> coinPrefab;
    hw::Handle<hw::GameObject> coinUITrfm;
    /// Units of the coins' space per world unit (the burst's reach is given in world units;
    /// coins flying on a canvas author the canvas units one world unit spans).
    float worldUnit = 1;
    /// The app object's record, taken on the first frame.
    UserData* userData = nullptr;
    /// The coin spawned last by any running flight.
    hw::Handle<FlyCoin> tmpCoin;
    std::vector<hw::Handle<FlyCoin>> coins;

    void Start() override;

    /// Starts a flight of `amount` coins worth `value` each from `from`; returns at once.
    /// `amount` must be positive (a flight of none pays and saves nothing).
    void AddCoin(int amount, int value, hw::Vec2 from);
    /// The flight itself, as a timed sequence of this manager.
    hw::Sequence addCoin(int amount, int value, hw::Vec2 from);
    /// The first inactive coin, else a new copy of the template under this object (null
    /// without a template).
    FlyCoin* GetCoin();

    /// A flight is under way or a coin is still in the air.
    bool busy() const;
    /// Coins made so far (tests).
    size_t poolSize() const { return coins.size(); }

    void RemapReferences(const hw::ReferenceRemap& remap) override;

  private:
    /// What a landing pays without a coin sprite to carry it.
    hw::Sequence payUnseen(int value, std::function<void()> callback);
};

/// Pays `amount` coins of `value` through the scene's CoinManager, or at once and saved when
/// the scene has none (so a reward is never lost to missing wiring).
void PayCoins(int amount, int value, hw::Vec2 from);
