// The slot machine: how the ring is dealt, the run's arithmetic, paid and free spins, the
// prizes, and the machine closing for good once nothing is left to win.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/data/records/SaveLoadSystem.h"
#include "game/data/records/UserData.h"
#include "game/screens/ClaimSkin.h"
#include "game/screens/OpenSlotMachineBtn.h"
#include "game/screens/PetSlotCheck.h"
#include "game/screens/SMItem.h"
#include "game/screens/SlotMachine.h"

namespace flow_test {
namespace {

// Stand-ins for the shop and the trial track: they count what the prize asks of them.
class FakeShop : public hw::ComponentT<FakeShop, ShopScreen> {
  public:
    void JustUpdateASkinSet() override { ++updates; }
    int updates = 0;
};
class FakeTrack : public hw::ComponentT<FakeTrack, TrySkinTrack> {
  public:
    void Refresh() override { ++refreshes; }
    // Hands control back at once, so a flow that waits for the track goes straight on within the
    // same call.
    void Check(const std::function<void()>& finish) override { finish(); }
    int refreshes = 0;
};

// The tests create this fixture as a local object instead of naming it in TEST_F, so one test can
// build several worlds, one after another, with different seeds or catalogue sizes. The
// constructor wires the scene by hand; each test still has to fill machine->originIds before
// opening or loading.
struct SlotWorld : FlowFixture {
    static constexpr int kCells = 16;

    // The size of the skin catalogue. Ids count from 0, so 16 entries cover sets 0 to 15, and a
    // test that wants set 16 must ask for 17.
    explicit SlotWorld(int catalogueSets = 16) {
        // The settings are changed on a copy, so the fixture's own data object keeps its values.
        auto d = std::make_shared<GameData>(*data);
        d->slotMachineSpend = 200;
        // The lower bound can be dealt and the upper cannot: piles run from 50 to 150 coins.
        d->slotMachineCoinRange = {50, 151};
        auto clip = [](const char* name) {
            // 4000 mono samples at 8000 Hz make half a second of silence, enough for a source to
            // have something to play.
            return hw::AudioClip::FromSamples(name, 8000, 1, std::vector<float>(4000, 0.0f));
        };
        d->slotMachineClear = clip("clear");
        d->slotMachineWheel = clip("wheel");
        d->slotMachineWin = clip("win");
        gp->data = d;
        auto cat = std::make_shared<SkinSetAsset>();
        cat->skinSetDatas.resize(static_cast<size_t>(catalogueSets));
        gp->skinSetAsset = cat;

        hw::GameObject& smGo = engine.CreateGameObject("SoundManager");
        // The object stays inactive until originAS is set, so that the manager wakes up with its
        // source already in place.
        smGo.SetActive(false);
        hw::GameObject& src = engine.CreateGameObject("source", &smGo.transform());
        sound = smGo.AddComponent<SoundManager>();
        sound->originAS = src.AddComponent<hw::AudioSource>()->handle();
        smGo.SetActive(true);

        shop = engine.CreateGameObject("shop").AddComponent<FakeShop>();
        gp->shopUI = shop->handle();
        track = engine.CreateGameObject("track").AddComponent<FakeTrack>();
        gp->trySkinSetController = track->handle();
        hw::GameObject& dialogGo = engine.CreateGameObject("claim");
        // The dialog starts hidden, because the tests read its active flag as the sign that a skin
        // prize was handed over.
        dialogGo.SetActive(false);
        dialog = dialogGo.AddComponent<ClaimSkin>();
        dialog->loseItBtn = engine.CreateGameObject("loseIt", &dialogGo.transform()).handle();
        gp->claimSkinUI = dialog->handle();

        machine = &Slot();
        hw::GameObject& root = machine->gameObject();
        for (int i = 0; i < kCells; ++i) {
            hw::GameObject& cell = engine.CreateGameObject("cell" + std::to_string(i), &root.transform());
            SMItem* it = cell.AddComponent<SMItem>();
            auto image = [&](const char* name) {
                return engine.CreateGameObject(name, &cell.transform()).AddComponent<hw::Image>()->handle();
            };
            it->trailImg = image("trail");
            it->lightImg = image("light");
            // No cell is lit before the first spin, so a light found later was switched on by the
            // machine.
            it->lightImg.Get()->SetEnabled(false);
            it->skeleton = engine.CreateGameObject("walker", &cell.transform())
                               .AddComponent<hw::SkeletonAnimation>()
                               ->handle();
            // The pile is not assigned to any field of the cell, only its text is. The text must
            // therefore stay a child of the pile, or the link between the two is lost.
            hw::GameObject& pile = engine.CreateGameObject("coins", &cell.transform());
            it->amountText = engine.CreateGameObject("amount", &pile.transform())
                                 .AddComponent<hw::Text>()
                                 ->handle();
            // The order of this list is the order of the ring: LitCell(), currentId and
            // lastTarget() all speak of positions in it.
            machine->items.push_back(it->handle());
        }
        machine->priceText =
            engine.CreateGameObject("price", &root.transform()).AddComponent<hw::Text>()->handle();
        machine->spinBtn = engine.CreateGameObject("spin", &root.transform()).handle();
        machine->freeSpinBtn = engine.CreateGameObject("free", &root.transform()).handle();
        hw::GameObject& open = engine.CreateGameObject("openSlot", &gp->homeUI.Get()->transform());
        // The opening button asks the machine whether anything is left as soon as it comes alive.
        // It stays inactive here so that a test can first choose the origin sets and the owned
        // skins.
        open.SetActive(false);
        openBtn = open.AddComponent<OpenSlotMachineBtn>();
        openBtn->slotMachine = machine->handle();
        machine->openThisBtn = open.handle();
        // The same top speed as in the arithmetic test. At 60 frames a second, 20 cells a second
        // is a third of a cell per frame, which is why the light can pass over every cell without
        // a jump.
        machine->maxSpeed = 20;
    }
    // GoogleTest leaves TestBody() pure virtual; without this empty body the struct could not be
    // created as a plain object.
    void TestBody() override {}

    bool MachineShown() const { return machine->gameObject().activeSelf(); }
    /// Opens the machine and lets its first frame run.
    void OpenMachine() {
        machine->Open();
        engine.Step(kStep);
    }
    // The set id of each cell in ring order, with -1 for a coin cell.
    std::vector<int32_t> Ring() const {
        std::vector<int32_t> ids;
        for (const auto& h : machine->items) ids.push_back(h.Get()->skinSetId);
        return ids;
    }
    /// Runs the spin until the light has stopped and the prize was handed over.
    void RunToPrize() {
        // Gives up after 1800 frames, which is 30 seconds of game time. The assertion below tells
        // a real stop from that limit.
        StepUntil([&] { return !machine->isPlaying; }, 60 * 30);
        ASSERT_FALSE(machine->isPlaying);
        // isPlaying drops when the light stops, but the prize follows a little later; the extra 90
        // frames let it arrive.
        StepSeconds(1.5f);
    }
    void StepSeconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) engine.Step(kStep);
    }
    // Gives the lowest lit index, or -1 when all are dark. With two lights on it reports just one
    // of them, so it is not usable during the reveal sweep.
    int LitCell() const {
        for (int i = 0; i < kCells; ++i)
            if (machine->items[size_t(i)].Get()->lightOn()) return i;
        return -1;
    }
    UserData& user() { return gm->userData(); }

    // Plain pointers into the scene, filled by the constructor. The game objects belong to the
    // engine, so the pointers are good only as long as this world exists.
    SoundManager* sound = nullptr;
    FakeShop* shop = nullptr;
    FakeTrack* track = nullptr;
    ClaimSkin* dialog = nullptr;
    SlotMachine* machine = nullptr;
    OpenSlotMachineBtn* openBtn = nullptr;
};

// Six origin sets give six skin cells even when two sets are owned: the four unowned sets take one
// cell each, two more cells repeat some of them, and the other ten of the sixteen hold coins.
// Several seeds are tried because the deal is random.
TEST(SlotMachine, TheRingHoldsEachUnownedSetAndAsManySkinCellsAsOriginSets) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        SlotWorld w;
        w.engine.random().Seed(seed);
        w.machine->originIds = {1, 2, 3, 4, 5, 6};
        w.user().BuySkinSet(2);
        w.user().BuySkinSet(5);
        // CheckLoad() collects the unowned sets into availableIds and returns whether any is left.
        // It runs before load(), which deals from that list.
        ASSERT_TRUE(w.machine->CheckLoad());
        EXPECT_EQ(w.machine->availableIds, (std::vector<int32_t>{1, 3, 4, 6}));
        w.machine->load(true);
        std::map<int32_t, int> count;
        for (int32_t id : w.Ring()) ++count[id];
        EXPECT_EQ(count[-1], 10) << "coin cells";
        int skins = 0;
        for (int32_t id : {1, 3, 4, 6}) {
            // Indexing the map creates a zero for a missing id, so a set that was left off the
            // ring fails here with a count of 0.
            EXPECT_GE(count[id], 1) << "set " << id << " is on the ring";
            skins += count[id];
        }
        EXPECT_EQ(skins, 6) << "two duplicates, drawn from the unowned sets only";
        for (const auto& h : w.machine->items) {
            SMItem& it = *h.Get();
            EXPECT_EQ(it.skeleton.Get()->gameObject().activeSelf(), !it.isCoin());
            EXPECT_EQ(it.coinPile()->activeSelf(), it.isCoin());
            if (it.isCoin()) {
                EXPECT_GE(it.coin, 50);
                EXPECT_LT(it.coin, 151);
                EXPECT_EQ(it.amountText.Get()->text, std::to_string(it.coin));
            }
        }
    }
}

TEST(SlotMachine, UnknownOriginSetsAreSkippedAndAssetsCheckNamesThem) {
    SlotWorld w;
    w.machine->originIds = {3, 99, -4, 7};
    ASSERT_TRUE(w.machine->CheckLoad());
    EXPECT_EQ(w.machine->availableIds, (std::vector<int32_t>{3, 7}));
    w.machine->load(true);
    int skins = 0;
    for (int32_t id : w.Ring()) skins += id >= 0;
    // Unknown ids do not count toward the number of skin cells either: four are listed, two are
    // known, and two cells hold skins.
    EXPECT_EQ(skins, 2);

    // More sets than cells, and sets the catalogue does not know.
    w.machine->originIds = {3, 99, -4};
    // Three ids plus 1 to 15 make 18 entries. Set 1 lands at index 3, so set 3 comes up again at
    // index 5, repeating index 0.
    for (int i = 1; i <= 15; ++i) w.machine->originIds.push_back(i);
    std::vector<std::string> problems;
    CheckPetAndSlotScreens(w.machine->gameObject(), "slot.json", problems);
    auto has = [&](const std::string& part) {
        for (const auto& p : problems)
            if (p.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("slot.json: slot: SlotMachine.originIds: 18 skin sets for 16 cells"));
    EXPECT_TRUE(has("SlotMachine.originIds[1]: skin set 99 is not in the skin catalogue"));
    EXPECT_TRUE(has("SlotMachine.originIds[2]: skin set -4 is not a positive id"));
    EXPECT_TRUE(has("SlotMachine.originIds[3]: skin set 1 is not listed twice") == false);
    EXPECT_TRUE(has("SlotMachine.originIds[5]: skin set 3 is listed twice"));
}

TEST(SlotMachine, TheRunsArithmeticFromTheTopSpeed) {
    // This value feeds the next one: the braking distance is the speed squared over twice the
    // acceleration, 20 * 20 / (2 * 6), cut down to whole cells.
    EXPECT_FLOAT_EQ(SlotMachine::Acceleration(20), 6.0f);
    EXPECT_EQ(SlotMachine::BrakingCells(20), 33);  // 400 / 12 = 33.3
    EXPECT_FLOAT_EQ(SlotMachine::SlowDownDelay(20), 1.95f);
    // Braking starts 33 cells before the target, wrapped onto the ring.
    EXPECT_EQ(SlotMachine::SlowDownCell(5, 16, 20), 4);
    // 15 - 33 is -18, and two full turns of 16 bring it to 14. Braking takes more than two turns,
    // so adding the ring size once would leave the index negative.
    EXPECT_EQ(SlotMachine::SlowDownCell(15, 16, 20), 14);
}

TEST(SlotMachine, PaidAndFreeSpins) {
    SlotWorld w;
    w.machine->originIds = {3, 4, 5};
    // Some music has to be playing, or there would be no volume to watch being ducked and
    // restored.
    w.sound->PlayBGMusics({w.data->slotMachineWin});
    w.OpenMachine();
    w.StepSeconds(4);  // the music has faded in
    const hw::AudioSource* music = w.sound->bgSource.Get();
    ASSERT_NE(music, nullptr);
    const float full = w.sound->maxMusicVolume;
    ASSERT_TRUE(w.MachineShown());
    EXPECT_TRUE(w.Shown(w.gp->coinText)) << "the counter shows the balance";
    EXPECT_EQ(w.machine->priceText.Get()->text, "200");

    w.machine->_FreeSpin();
    EXPECT_TRUE(w.NoticeShown()) << "no video ready: the player is told, and nothing spins";
    EXPECT_FALSE(w.machine->isPlaying);

    // One coin short of the price: the spin is refused, nothing is taken and the buttons stay.
    w.user().currentCoin = 199;
    w.machine->_Spin();
    EXPECT_EQ(w.user().currentCoin, 199);
    EXPECT_FALSE(w.machine->isPlaying);
    EXPECT_TRUE(w.Shown(w.machine->spinBtn));

    w.user().currentCoin = 250;
    w.machine->_Spin();
    // The price is taken when the button is pressed, not when the prize arrives: 250 - 200 = 50.
    EXPECT_EQ(w.user().currentCoin, 50);
    EXPECT_TRUE(w.machine->isPlaying);
    // The first opening's ring was dealt on the machine's first frame; later spins deal anew.
    EXPECT_FALSE(w.machine->refreshing);
    EXPECT_FALSE(w.Shown(w.machine->spinBtn));
    EXPECT_FALSE(w.Shown(w.machine->freeSpinBtn));
    EXPECT_FLOAT_EQ(music->volume(), full * 0.5f) << "music ducked while the lights run";

    // With a video ready, the running spin is the one reason left for the free spin to be refused.
    w.sdk().MakeRewardedAvailable(true);
    w.machine->_FreeSpin();
    EXPECT_TRUE(w.sdk().shownRewarded.empty()) << "ignored while a spin runs";
    w.machine->_Spin();
    EXPECT_EQ(w.user().currentCoin, 50) << "and a second paid spin too";
    w.machine->_close();
    EXPECT_TRUE(w.MachineShown()) << "the paid spin keeps the machine open until its prize";

    ASSERT_NO_FATAL_FAILURE(w.RunToPrize());
    // The prize was handed over; a coin prize gives the buttons back at once, a skin prize when
    // its dialog closes.
    if (w.dialog->gameObject().activeSelf()) w.dialog->_claim();
    EXPECT_TRUE(w.Shown(w.machine->spinBtn));
    EXPECT_FLOAT_EQ(music->volume(), full);

    // Read after the prize, since a coin prize has changed the balance by an amount that depends
    // on the draw.
    const int32_t balance = w.user().currentCoin;
    w.machine->_FreeSpin();
    EXPECT_EQ(w.sdk().shownRewarded.back(), "Spin_Ad");
    w.sdk().WatchRewarded(true);
    EXPECT_TRUE(w.machine->isPlaying);
    EXPECT_TRUE(w.machine->refreshing) << "the ring is dealt anew and revealed first";
    EXPECT_EQ(w.user().currentCoin, balance) << "a free spin costs nothing";
}

TEST(SlotMachine, TheLightStopsOnTheTargetOrBesideIt) {
    SlotWorld w;
    w.machine->originIds = {3, 4, 5, 6};
    // More than enough for six spins at 200 each, so no spin is refused for lack of coins.
    w.user().currentCoin = 100000;
    w.OpenMachine();
    for (int spin = 0; spin < 6; ++spin) {
        SCOPED_TRACE(spin);
        w.machine->_Spin();
        ASSERT_TRUE(w.machine->isPlaying);
        // Every frame the light moves at most one cell: the run has no jumps.
        int lit = -2, moves = 0, maxJump = 0;
        bool wheelPlayed = false;
        // The condition is called while the spin is stepped, so it doubles as a recorder: it
        // follows the light and the wheel sound, then reports whether the run is over.
        w.StepUntil([&] {
            // The reveal sweep runs two lights; the run has one.
            const int now = w.machine->refreshing ? -1 : w.LitCell();
            if (now >= 0 && lit >= 0 && now != lit) {
                // The distance is taken the shorter way round the ring. From 15 to 0 gives 1; from
                // 0 to 15 gives 15, which the next line turns into 1 as well.
                const int jump = (now - lit + 16) % 16;
                maxJump = std::max(maxJump, std::min(jump, 16 - jump));
                ++moves;
            }
            if (now >= 0) lit = now;
            wheelPlayed = wheelPlayed || w.machine->wheelAS.Get() != nullptr;
            return !w.machine->isPlaying;
        }, 60 * 30);
        ASSERT_FALSE(w.machine->isPlaying);
        EXPECT_LE(maxJump, 1);
        // Braking alone covers 33 cells at this speed, so more than 40 moves shows that the light
        // also ran before it slowed down.
        EXPECT_GT(moves, 40);
        EXPECT_TRUE(wheelPlayed);
        // The handle is empty again by now, which is why the sound had to be noticed during the
        // run.
        EXPECT_EQ(w.machine->wheelAS.Get(), nullptr) << "the wheel sound stopped while braking";
        // A difference of 0 is the target itself, 1 the cell after it and 15 the cell before it,
        // also across the end of the list: target 0 and stop 15 give 15.
        const int diff = (w.machine->currentId - w.machine->lastTarget() + 16) % 16;
        EXPECT_TRUE(diff <= 1 || diff == 15) << "stopped on " << w.machine->currentId
                                             << ", target " << w.machine->lastTarget();
        w.RunToPrize();
        // After a skin prize the machine waits for its dialog, so the dialog is closed before the
        // next spin.
        if (w.dialog->gameObject().activeSelf()) w.dialog->_claim();
    }
}

TEST(SlotMachine, ACoinCellPaysItsPileAndGivesTheButtonsBackAtOnce) {
    SlotWorld w;
    SMItem& cell = *w.machine->items[0].Get();
    cell.SetSkinSet(-1, false);
    // The amount is set by hand after the cell becomes a coin cell, so the payout is known: 10 + 7
    // = 17.
    cell.coin = 7;
    w.user().currentCoin = 10;
    bool finished = false;
    cell.Claim([&] { finished = true; });
    EXPECT_TRUE(finished);
    EXPECT_EQ(w.user().currentCoin, 17);
    // A separate loader reads the record back from the test's directory, so this checks what was
    // written and not what is in memory.
    std::optional<UserData> stored = SaveLoadSystem(w.dir.string()).Load<UserData>("user_data");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->currentCoin, 17) << "the pile is saved";
}

TEST(SlotMachine, ASkinCellIsBoughtShownWithoutAnAdAndTheLastOneClosesTheMachine) {
    // Sixteen sets on sixteen cells with all but set 16 owned: every cell holds set 16.
    SlotWorld w(17);
    for (int i = 1; i <= 16; ++i) w.machine->originIds.push_back(i);
    for (int i = 1; i <= 15; ++i) w.user().BuySkinSet(i);
    w.user().currentCoin = 200;
    // The opening button sits under the home screen. Both are switched on first, so that finding
    // the button hidden at the end says something about the machine.
    w.gp->homeUI.Get()->SetActive(true);
    w.openBtn->gameObject().SetActive(true);
    w.OpenMachine();
    w.machine->_Spin();
    // Waits for the dialog and not for isPlaying, because the prize is handed over some time after
    // the light stops.
    w.StepUntil([&] { return w.dialog->gameObject().activeSelf(); }, 60 * 30);
    ASSERT_TRUE(w.dialog->gameObject().activeSelf());
    EXPECT_TRUE(w.user().boughtSkinSetIds.Contains(16));
    EXPECT_EQ(w.user().currentSkinSetId, 0) << "bought, not worn";
    EXPECT_EQ(w.dialog->skinSetId, 16);
    EXPECT_FALSE(w.dialog->showReward);
    EXPECT_FALSE(w.Shown(w.dialog->loseItBtn));
    EXPECT_EQ(w.shop->updates, 1);
    EXPECT_EQ(w.track->refreshes, 1);
    EXPECT_FALSE(w.Shown(w.machine->spinBtn)) << "the buttons wait for the dialog";
    EXPECT_TRUE(w.sdk().shownRewarded.empty());

    // The purchase is already done; closing the dialog is what hands control back to the machine,
    // which then finds no unowned set left.
    w.dialog->_claim();
    EXPECT_FALSE(w.dialog->gameObject().activeSelf());
    EXPECT_FALSE(w.MachineShown()) << "nothing left to win: the machine closes";
    EXPECT_FALSE(w.Shown(w.machine->openThisBtn));
    EXPECT_FALSE(w.Shown(w.gp->coinText));

    // Later openings by the flow's cadence do not bring it back.
    w.machine->Open();
    EXPECT_FALSE(w.MachineShown());
}

TEST(SlotMachine, ClosingHidesTheCounterAndTheOpeningButtonHidesWhenNothingIsLeft) {
    {
        SlotWorld w;
        w.machine->originIds = {3};
        w.OpenMachine();
        w.machine->_close();
        EXPECT_FALSE(w.MachineShown());
        EXPECT_FALSE(w.Shown(w.gp->coinText));
    }
    SlotWorld none;
    none.machine->originIds = {3};
    // The single origin set is now owned, so the machine has nothing to offer from the start.
    none.user().BuySkinSet(3);
    none.gp->homeUI.Get()->SetActive(true);
    none.openBtn->gameObject().SetActive(true);  // created: it asks the machine
    none.engine.Step(kStep);
    EXPECT_FALSE(none.Shown(none.machine->openThisBtn));
}

TEST(SlotMachine, ALitCellsTrailFadesInHalfASecond) {
    SlotWorld w;
    w.machine->originIds = {3};
    w.OpenMachine();
    SMItem& cell = *w.machine->items[3].Get();
    EXPECT_FLOAT_EQ(cell.trailAlpha(), 0.0f);
    cell.SetLightOn(true);
    EXPECT_TRUE(cell.lightOn());
    EXPECT_FLOAT_EQ(cell.trailAlpha(), 1.0f);
    cell.SetLightOn(false);
    EXPECT_FALSE(cell.lightOn());
    // The fade is linear over 30 frames, so 15 frames leave half of it.
    for (int i = 0; i < 15; ++i) w.engine.Step(kStep);
    EXPECT_NEAR(cell.trailAlpha(), 0.5f, 0.02f) << "the trail keeps fading with the light off";
    // One frame more than the remaining 15, so rounding in the summed steps cannot leave a trace
    // of the trail.
    for (int i = 0; i < 16; ++i) w.engine.Step(kStep);
    EXPECT_FLOAT_EQ(cell.trailAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(cell.trailImg.Get()->color.a, 0.0f);
}

}  // namespace
}  // namespace flow_test
