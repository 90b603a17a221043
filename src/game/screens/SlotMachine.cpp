/*
 * Runs the prize wheel from dealing its cells to handing over the prize. CheckLoad lists the sets
 * still to win, load deals them over the cells, and spin starts play, which moves the light and
 * ends in the winning cell's Claim. When spin has to deal first, the toNewTurn sweep reveals the
 * new ring while play waits on the refreshing flag. The sequences share currentId and lastItem,
 * the index and handle of the lit cell. CheckLoad must come before load, which deals from
 * availableIds.
 */
#include "game/screens/SlotMachine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ReferenceRemap.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/data/records/UserData.h"
#include "game/flow/GamePlay.h"
#include "game/screens/RewardedFor.h"
#include "game/screens/SMItem.h"

namespace {

void SetShown(const hw::Handle<hw::GameObject>& h, bool on) {
    if (hw::GameObject* go = h.Get()) go->SetActive(on);
}

// Lands exactly on the target instead of overshooting, which is what lets play test for top speed
// and for standstill with plain comparisons.
float MoveTowards(float value, float target, float maxDelta) {
    if (std::fabs(target - value) <= maxDelta) return target;
    return value + (target > value ? maxDelta : -maxDelta);
}

// A non-positive top speed would divide by zero below; authoring checks report it.
float UsableSpeed(float maxSpeed) {
    return maxSpeed > 0 ? maxSpeed : 1.0f;
}

// Id 0 is refused here too: with 10 catalogue entries, ids 1 to 9 are known.
bool Known(int32_t id) {
    GamePlay* gp = GamePlay::instance();
    const SkinSetAsset* cat = gp != nullptr ? gp->skinSetAsset.get() : nullptr;
    // Without a catalogue nothing can be checked; trust the authored list.
    if (cat == nullptr) return id > 0;
    return id > 0 && id < static_cast<int32_t>(cat->skinSetDatas.size());
}

}  // namespace

// Braking time times average speed, v / a * v / 2. At maxSpeed 20, a is 6, so the light needs
// about 3.33 s at an average of 10 cells per second: 33.3, truncated to 33 cells.
int32_t SlotMachine::BrakingCells(float maxSpeed) {
    const float v = UsableSpeed(maxSpeed);
    const float a = Acceleration(v);
    return static_cast<int32_t>(std::trunc(v / a * (a * 0.5f * v / a)));
}

// Steps back from the target by the braking distance and wraps into the ring. For target 5 on 12
// cells at speed 20: 5 - 33 = -28, then -16, -4 and 8, and 33 cells on from 8 is 5 again. Without
// the check for cells <= 0 the loop would never end on an empty ring.
int32_t SlotMachine::SlowDownCell(int32_t target, int32_t cells, float maxSpeed) {
    int32_t cell = target - BrakingCells(maxSpeed);
    if (cells <= 0) return cell;
    while (cell < 0) cell += cells;
    return cell;
}

void SlotMachine::RemapReferences(const hw::ReferenceRemap& remap) {
    lastItem = remap.Map(lastItem);
}

SMItem* SlotMachine::Item(int32_t index) const {
    const int32_t n = cellCount();
    if (n == 0) return nullptr;
    // The second modulo handles negative indexes: on 12 cells, -1 gives -1, then 11.
    return items[static_cast<size_t>(((index % n) + n) % n)].Get();
}

void SlotMachine::Start() {
    GameManager* gm = GameManager::instance();
    if (gm == nullptr) return;
    userData = &gm->userData();
    if (hw::Text* t = priceText.Get())
        t->SetText(std::to_string(GamePlay::Data(GamePlay::instance()).slotMachineSpend));
    if (CheckLoad()) load(true);
}

void SlotMachine::Open() {
    gameObject().SetActive(true);
    ShowCoinCounter(true);
    if (need2Refresh) {
        need2Refresh = false;
        if (CheckLoad()) load(true);
    }
    // Nothing left to win (bought elsewhere since): the machine closes for good instead.
    if (!CheckLoad()) return;
    ShowButtons(true);
    // Dropping loaded makes the first spin after opening deal anew, with the reveal sweep, even if
    // the ring was dealt just above.
    loaded = false;
    isPlaying = false;
    prizePending_ = false;
}

void SlotMachine::_close() {
    if (isPlaying || prizePending_) return;
    gameObject().SetActive(false);
    ShowCoinCounter(false);
    StopWheel();
    Duck(1);
}

void SlotMachine::_FreeSpin() {
    // CanDeal is asked before the video, so nobody watches one when there is nothing left to win.
    if (isPlaying || !CanDeal()) return;
    ShowRewardedFor(
        *this,
        [this] {
            // Closed while the video played, or already spinning: nothing to spin.
            if (!isPlaying && gameObject().activeInHierarchy()) spin();
        },
        kPlacement);
}

void SlotMachine::_Spin() {
    // A spin already running would be paid for twice and run twice at once.
    if (isPlaying || !CanDeal()) return;
    if (userData == nullptr)
        if (GameManager* gm = GameManager::instance()) userData = &gm->userData();
    if (userData == nullptr) return;
    // A refused payment ends here, before anything is dealt or started.
    if (!userData->AddCoin(-GamePlay::Data(GamePlay::instance()).slotMachineSpend, false)) return;
    spin();
}

bool SlotMachine::CanDeal() {
    return loaded || CheckLoad();
}

// Without user data no set counts as bought, so each known id stays available. The warning about
// unknown ids is given once per machine, although this runs at each opening and around each spin.
bool SlotMachine::CheckLoad() {
    availableIds.clear();
    if (userData == nullptr)
        if (GameManager* gm = GameManager::instance()) userData = &gm->userData();
    bool unknown = false;
    for (int32_t id : originIds) {
        if (!Known(id)) {
            unknown = true;
            continue;
        }
        if (userData != nullptr && userData->boughtSkinSetIds.Contains(id)) continue;
        availableIds.push_back(id);
    }
    if (unknown && !warnedUnknown_) {
        warnedUnknown_ = true;
        spdlog::warn("SlotMachine: originIds names skin sets the catalogue does not know; "
                     "they are skipped");
    }
    if (!availableIds.empty()) return true;
    // _close does nothing while a spin or its prize is pending, but the opening button is hidden
    // either way.
    _close();
    SetShown(openThisBtn, false);
    return false;
}

void SlotMachine::Deal(SMItem& item, int32_t id, bool refreshGraphic) {
    item.SetSkinSet(id, refreshGraphic);
}

void SlotMachine::load(bool refreshGraphic) {
    gameObject().SetActive(true);
    ShowCoinCounter(true);
    hw::Random& random = engine().random();
    std::vector<SMItem*> free;
    for (const auto& h : items)
        if (SMItem* it = h.Get()) free.push_back(it);
    // Draws a random cell and removes it from the free list, so no cell is dealt twice.
    auto take = [&]() -> SMItem* {
        if (free.empty()) return nullptr;
        const size_t i = static_cast<size_t>(random.Range(0, static_cast<int>(free.size())));
        SMItem* it = free[i];
        free.erase(free.begin() + static_cast<std::ptrdiff_t>(i));
        return it;
    };
    // Counts bought sets as well, because the number of skin cells must not shrink as sets are
    // won. With 8 cells, 5 known sets and 3 of them unbought, the loops below deal 3 cells, then 2
    // repeats, and leave 3 cells for coins.
    size_t origins = 0;
    for (int32_t id : originIds)
        if (Known(id)) ++origins;
    if (origins > free.size() && !warnedTooMany_) {
        warnedTooMany_ = true;
        spdlog::warn("SlotMachine: {} skin sets for {} cells; the ring holds what fits", origins,
                     free.size());
    }
    // Every skin set still to win is on the ring at least once.
    for (int32_t id : availableIds)
        if (SMItem* it = take()) Deal(*it, id, refreshGraphic);
    // One more skin cell for each set already bought, so the ring's odds stay the same.
    for (size_t k = availableIds.size(); k < origins && !availableIds.empty(); ++k) {
        SMItem* it = take();
        if (it == nullptr) break;
        const int32_t id =
            availableIds[static_cast<size_t>(random.Range(0, static_cast<int>(availableIds.size())))];
        Deal(*it, id, refreshGraphic);
    }
    // An id of -1 marks a cell that holds no skin set.
    for (SMItem* it : free) Deal(*it, -1, refreshGraphic);
    loaded = true;
    // Cells dealt without graphics still show their old prize; the sweep redraws them as its
    // lights pass.
    if (!refreshGraphic) StartSequence(toNewTurn(currentId));
}

void SlotMachine::spin() {
    ShowButtons(false);
    if (!loaded && CheckLoad()) load(false);
    if (!gameObject().activeInHierarchy()) return;  // nothing left to win: it closed
    prizePending_ = true;
    // The lower limit of 1 keeps the range from being empty when the ring has no cells.
    lastTarget_ = engine().random().Range(0, std::max(1, cellCount()));
    StartSequence(play(lastTarget_));
}

// Looks the cell up again after each wait, since it may be gone by then. An empty handle still
// takes the full time, 0.2 s per blink.
hw::Sequence SlotMachine::blink(hw::Handle<SMItem> item, int times) {
    for (int i = 0; i < times; ++i) {
        if (SMItem* it = item.Get()) it->SetLightOn(true);
        co_await hw::WaitSeconds(0.1f);
        if (SMItem* it = item.Get()) it->SetLightOn(false);
        co_await hw::WaitSeconds(0.1f);
    }
}

// Two lights leave the start cell and take 7 steps each way, redrawing what they reach. With the
// start cell and the one after the forward light, that covers a ring of up to 16 cells: from 0 on
// 16 cells they reach 7 and 9, and 8 comes last. That last cell becomes currentId, where the run
// begins. isPlaying stays set for play to clear.
hw::Sequence SlotMachine::toNewTurn(int32_t fromId) {
    isPlaying = true;
    refreshing = true;
    Duck(0.5f);
    const int32_t n = cellCount();
    int32_t a = fromId, b = fromId;
    SMItem* start = Item(a);
    co_await StartSequence(blink(start != nullptr ? start->handle() : hw::Handle<SMItem>{}, 2));
    if (SMItem* it = Item(a)) {
        it->SetLightOn(true);
        it->RefreshGraphic();
    }
    Tick();
    co_await hw::WaitSeconds(0.15f);
    for (int step = 0; step < 7 && n > 0; ++step) {
        const int32_t oldA = a, oldB = b;
        a = (a + 1) % n;
        b = (b - 1 + n) % n;
        for (auto [from, to] : {std::pair{oldA, a}, std::pair{oldB, b}}) {
            if (SMItem* it = Item(from)) it->SetLightOn(false);
            if (SMItem* it = Item(to)) {
                it->SetLightOn(true);
                it->RefreshGraphic();
            }
        }
        Tick();
        co_await hw::WaitSeconds(0.15f);
    }
    Tick();
    if (SMItem* it = Item(a)) it->SetLightOn(false);
    if (SMItem* it = Item(b)) it->SetLightOn(false);
    if (n > 0) a = (a + 1) % n;
    currentId = a;
    if (SMItem* it = Item(a)) {
        lastItem = it->handle();
        it->RefreshGraphic();
    }
    refreshing = false;
}

// The distance s grows by v * dt, and the light moves one cell whenever the whole part of s
// changes. It moves at most one cell per frame, so it cannot jump over slowCell. currentId and
// lastItem are read only after the sweep, which changes both.
hw::Sequence SlotMachine::play(int32_t target) {
    isPlaying = true;
    while (refreshing) co_await hw::NextFrame{};
    const int32_t n = cellCount();
    const float top = UsableSpeed(maxSpeed);
    const float accel = Acceleration(top);
    float s = 0;
    int64_t lastWhole = 0;
    float v = 1;
    bool slowing = false;
    const int32_t slowCell = SlowDownCell(target, n, top);
    float delay = SlowDownDelay(top);
    // Without an earlier sweep or run there is no lit cell yet, so the run starts from the first
    // one.
    if (lastItem.Get() == nullptr)
        if (SMItem* first = Item(0)) lastItem = first->handle();
    Duck(0.5f);
    co_await StartSequence(blink(lastItem, 3));
    if (SMItem* it = lastItem.Get()) it->SetLightOn(true);
    if (SoundManager* sm = SoundManager::instance())
        if (hw::AudioSource* src =
                sm->PlaySfx(GamePlay::Data(GamePlay::instance()).slotMachineWheel, 0, 0.8f, true))
            wheelAS = src->handle();

    while (isPlaying && n > 0) {
        const float dt = engine().clock().deltaTime();
        if (!slowing) {
            if (v < top)
                v = MoveTowards(v, top, accel * dt);
            else if (delay > 0)
                delay -= dt;
        } else {
            // Tested before v is lowered, so the frame in which v reaches 0 is still finished and
            // the loop ends on the next one.
            if (v <= 0) break;
            v = MoveTowards(v, 0, accel * dt);
            if (v <= 0 || v < kTickSpeed) StopWheel();
        }
        s += v * dt;
        const int64_t whole = static_cast<int64_t>(std::trunc(s));
        if (whole != lastWhole) {
            lastWhole = whole;
            currentId = (currentId + 1) % n;
            // The delay runs down only at top speed. Once it is spent, the light may need up to
            // another round to reach slowCell.
            if (delay <= 0 && currentId == slowCell) {
                slowing = true;
                if (v < kTickSpeed) Tick();
            } else if (slowing && v < kTickSpeed) {
                Tick();
            }
            SMItem* next = Item(currentId);
            if (next != nullptr) next->SetLightOn(true);
            // On a ring of one cell old and next are the same, and switching old off would darken
            // the cell just lit.
            if (SMItem* old = lastItem.Get(); old != nullptr && old != next) old->SetLightOn(false);
            lastItem = next != nullptr ? next->handle() : hw::Handle<SMItem>{};
        }
        co_await hw::NextFrame{};
    }

    isPlaying = false;
    loaded = false;
    if (SoundManager* sm = SoundManager::instance())
        sm->PlaySfx(GamePlay::Data(GamePlay::instance()).slotMachineWin, 0, 0.8f);
    if (SMItem* it = lastItem.Get()) it->ReadyClaim();
    co_await StartSequence(blink(lastItem, 5));
    if (SMItem* it = lastItem.Get()) it->SetLightOn(true);
    co_await hw::WaitSeconds(0.1f);
    // Must be cleared before Claim: the CheckLoad in finished may have to close the machine, and
    // _close refuses while a prize is pending.
    prizePending_ = false;
    hw::Handle<SlotMachine> self = handle();
    auto finished = [self] {
        SlotMachine* m = self.Get();
        if (m == nullptr) return;
        m->ShowButtons(true);
        m->CheckLoad();
    };
    if (SMItem* it = lastItem.Get())
        it->Claim(finished);
    else
        finished();
    Duck(1);
}

void SlotMachine::ShowButtons(bool on) {
    SetShown(freeSpinBtn, on);
    SetShown(spinBtn, on);
}

void SlotMachine::ShowCoinCounter(bool on) {
    if (GamePlay* gp = GamePlay::instance()) SetShown(gp->coinText, on);
}

void SlotMachine::StopWheel() {
    if (hw::AudioSource* src = wheelAS.Get()) src->Stop();
    wheelAS = {};
}

void SlotMachine::Duck(float ratio) {
    if (SoundManager* sm = SoundManager::instance()) sm->DuckBgMusic(ratio);
}

void SlotMachine::Tick() {
    if (SoundManager* sm = SoundManager::instance())
        sm->PlaySfx(GamePlay::Data(GamePlay::instance()).slotMachineClear, 0, 0.8f);
}
