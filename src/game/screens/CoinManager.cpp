/*
 * Pays coins into the player's record, as flying coins where possible. PayCoins is the entry for
 * other screens: it hands over to the CoinManager, or credits the record directly when there is
 * none. The manager's sequence scatters pooled coins around the start point and sends them to the
 * counter one after another, with payUnseen standing in for a coin that does not exist. Saving is
 * left to the last landing.
 */
#include "game/screens/CoinManager.h"

#include <cmath>
#include <functional>
#include <numbers>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ReferenceRemap.h"
#include "engine/tween/TweenSystem.h"
#include "game/audio/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/data/records/UserData.h"
#include "game/flow/GamePlay.h"
#include "game/screens/FlyCoin.h"
#include "game/toolkit/Pool.h"
#include "game/toolkit/ToolkitSupport.h"

namespace {

void PlayCoinSound() {
    SoundManager* sm = SoundManager::instance();
    if (sm != nullptr) sm->PlayRndSfx(0, 0.8f, GamePlay::Data(GamePlay::instance()).addCoins);
}

UserData* Record() {
    GameManager* gm = GameManager::instance();
    return gm != nullptr ? &gm->userData() : nullptr;
}

}  // namespace

void CoinManager::Start() {
    if (userData == nullptr) userData = Record();
}

// value is what each coin is worth, not the total: amount 10 with value 50 pays 500.
void CoinManager::AddCoin(int amount, int value, hw::Vec2 from) {
    StartSequence(addCoin(amount, value, from));
}

// An inactive coin counts as free, so addCoin must activate the coin it gets before asking for the
// next one.
FlyCoin* CoinManager::GetCoin() {
    return ReuseOrCopy(coins, coinPrefab.Get(), *this,
                       [](const FlyCoin& c) { return !c.gameObject().activeSelf(); });
}

hw::Sequence CoinManager::addCoin(int amount, int value, hw::Vec2 from) {
    if (amount <= 0) co_return;
    if (userData == nullptr) userData = Record();
    hw::Random& random = engine().random();
    const std::function<void()> landed = [] { PlayCoinSound(); };
    // The last landing saves the record first, so the whole flight is written once.
    const std::function<void()> lastLanded = [] {
        if (UserData* u = Record()) u->Save();
        PlayCoinSound();
    };
    if (coinPrefab.Get() == nullptr)
        spdlog::error("CoinManager '{}': no coinPrefab; coins are paid unseen",
                      gameObject().name());

    hw::Handle<FlyCoin> previous;
    // Tells "no coin spawned yet" from "the spawned coin is missing". Both leave previous null,
    // but only the second still has to be paid.
    bool previousSet = false;
    for (int i = 0; i < amount; ++i) {
        FlyCoin* coin = GetCoin();
        tmpCoin = coin != nullptr ? coin->handle() : hw::Handle<FlyCoin>();
        if (coin != nullptr) {
            coin->transform().SetPosition({from.x, from.y, 0});
            coin->gameObject().SetActive(true);
        }
        const float angle = random.Range(0.0f, 360.0f) * std::numbers::pi_v<float> / 180.0f;
        const float radius = random.Range(0.0f, kBurstRadius) * worldUnit;
        if (coin != nullptr)
            toolkit::Tweens().TweenPosition(
                hw::Handle<hw::Transform>(&coin->transform()),
                {from.x + radius * std::cos(angle), from.y + radius * std::sin(angle), 0},
                kBurstSeconds);
        // Each coin leaves only after its successor has been spawned and waited for, which gives
        // its burst time to play. With amount 3, the first flies after two intervals, and the
        // second and third both after the third interval.
        co_await hw::WaitSeconds(kSpawnInterval);
        if (previousSet) {
            if (FlyCoin* p = previous.Get())
                p->flyTo(coinUITrfm.Get(), value, landed);
            else
                StartSequence(payUnseen(value, landed));
        }
        previous = tmpCoin;
        previousSet = true;
    }
    if (FlyCoin* last = previous.Get())
        last->flyTo(coinUITrfm.Get(), value, lastLanded);
    else
        StartSequence(payUnseen(value, lastLanded));
}

// The callback is taken by value because the sequence outlives the call that started it. It runs
// after the credit, so when it is the saving one, this coin is in the saved record.
hw::Sequence CoinManager::payUnseen(int value, std::function<void()> callback) {
    co_await hw::WaitSeconds(FlyCoin::kFlightSeconds);
    if (UserData* u = Record()) u->AddCoin(value, false);
    if (callback) callback();
}

bool CoinManager::busy() const {
    // The sequence ends as soon as the last coin is launched, so coins still in the air are looked
    // for separately below.
    if (runningSequenceCount() > 0) return true;
    for (const auto& h : coins)
        if (const FlyCoin* c = h.Get(); c != nullptr && c->gameObject().activeSelf()) return true;
    return false;
}

void CoinManager::RemapReferences(const hw::ReferenceRemap& remap) {
    tmpCoin = remap.Map(tmpCoin);
    for (auto& h : coins) h = remap.Map(h);
}

void PayCoins(int amount, int value, hw::Vec2 from) {
    if (amount <= 0) return;
    if (CoinManager* cm = CoinManager::instance()) {
        cm->AddCoin(amount, value, from);
        return;
    }
    UserData* u = Record();
    if (u == nullptr) return;
    // The whole sum is credited in one step, 10 coins of 50 as 500, and saved at once since no
    // landing will do it.
    u->AddCoin(amount * value, false);
    u->Save();
}
