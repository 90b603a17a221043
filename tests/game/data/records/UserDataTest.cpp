/*
 * Pins down the rules of the player records: which operations save, which are refused, and which
 * skin set is in effect. Tests attach a saver callback that counts or logs, run operations on a
 * record, and compare its public fields with the number and order of callbacks. Writing a field
 * directly bypasses the saver, which is how the tests prepare a state without adding to the count.
 * The last test covers Gen, the callback list that AddCoin notifies, including a removal made
 * while it is being invoked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/data/records/Gen.h"
#include "game/data/records/PetModData.h"
#include "game/data/records/UserData.h"

namespace {

std::vector<int32_t> Items(const IntList& list) {
    return list.items();
}

// Counts the saves of one record. The attached lambda captures this object's address, so it must
// stay in place for as long as the record may save.
struct Counting {
    int saves = 0;
    int coinAtSave = -1;
    void Attach(UserData& data) {
        data.AttachSaver([this](const UserData& d) {
            ++saves;
            coinAtSave = d.currentCoin;
        });
    }
};

}  // namespace

TEST(UserData, FreshRecord) {
    UserData data;
    EXPECT_EQ(data.usingSkinSetId(), 0);
    EXPECT_EQ(Items(data.unlockedSkinSetIds), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Items(data.boughtSkinSetIds), (std::vector<int32_t>{0}));
    EXPECT_FALSE(data.trySkinSetData);
    EXPECT_FALSE(data.endGameSkinSetData);
    // Built by appending, like the platform list: capacity 8 after six appends, 4 after one.
    EXPECT_EQ(data.unlockedSkinSetIds.capacity(), 8);
    // The version rises by one for each append, so building the list from six ids leaves it at 6.
    EXPECT_EQ(data.unlockedSkinSetIds.version(), 6);
    EXPECT_EQ(data.boughtSkinSetIds.capacity(), 4);
}

// Each operation, applied to a fresh record, with the saves it must cause and a check of its
// effect.
TEST(UserData, EachOperationSavesByItsRule) {
    struct Case {
        const char* name;
        std::function<void(UserData&)> op;
        // An exact count, so a redundant save fails the row just as a missing one does.
        int saves;
        std::function<bool(const UserData&)> effect;
    };
    // The rules differ between operations: choosing the skin set already in use saves nothing,
    // while setting an unchanged bonus flag still saves. Going back from level 0 gives -1, so the
    // index has no floor at zero.
    const std::vector<Case> cases = {
        {"AddCoin save", [](UserData& d) { d.AddCoin(5, true); }, 1,
         [](const UserData& d) { return d.currentCoin == 5; }},
        {"AddCoin no save", [](UserData& d) { d.AddCoin(5, false); }, 0,
         [](const UserData& d) { return d.currentCoin == 5; }},
        {"AddCoin refused", [](UserData& d) { d.AddCoin(-1, true); }, 0,
         [](const UserData& d) { return d.currentCoin == 0; }},
        {"UnlockSkinSet new, save", [](UserData& d) { d.UnlockSkinSet(9, true); }, 1,
         [](const UserData& d) { return d.unlockedSkinSetIds.items().back() == 9; }},
        {"UnlockSkinSet new, no save", [](UserData& d) { d.UnlockSkinSet(9, false); }, 0,
         [](const UserData& d) { return d.unlockedSkinSetIds.Contains(9); }},
        {"UnlockSkinSet known", [](UserData& d) { d.UnlockSkinSet(3, true); }, 0,
         [](const UserData& d) { return d.unlockedSkinSetIds.size() == 6; }},
        {"BuySkinSet new: unlocks first, saves once", [](UserData& d) { d.BuySkinSet(11); }, 1,
         [](const UserData& d) {
             // Set 11 starts out locked, so buying it must extend both lists. The single expected
             // save means the unlocking step inside the purchase does not save by itself.
             return d.unlockedSkinSetIds.items().back() == 11 &&
                    d.boughtSkinSetIds.items() == std::vector<int32_t>{0, 11};
         }},
        {"BuySkinSet unlocked", [](UserData& d) { d.BuySkinSet(2); }, 1,
         [](const UserData& d) {
             // Set 2 is unlocked in a fresh record, so the unlocked list must stay at six entries
             // and only the bought list grows.
             return d.unlockedSkinSetIds.size() == 6 && d.boughtSkinSetIds.Contains(2);
         }},
        {"BuySkinSet owned", [](UserData& d) { d.BuySkinSet(0); }, 0,
         [](const UserData& d) { return d.boughtSkinSetIds.size() == 1; }},
        {"UseSkinSet other", [](UserData& d) { d.UseSkinSet(4); }, 1,
         [](const UserData& d) { return d.currentSkinSetId == 4; }},
        {"UseSkinSet same", [](UserData& d) { d.UseSkinSet(0); }, 0,
         [](const UserData& d) { return d.currentSkinSetId == 0; }},
        {"SetTrySkinSet",
         [](UserData& d) { d.SetTrySkinSet(std::make_shared<std::vector<int32_t>>(3, 1)); }, 1,
         [](const UserData& d) { return d.trySkinSetData && d.trySkinSetData->size() == 3; }},
        {"SetVictorySkinSet",
         [](UserData& d) { d.SetVictorySkinSet(std::make_shared<std::vector<int32_t>>(2, 1)); }, 1,
         [](const UserData& d) { return d.endGameSkinSetData != nullptr; }},
        {"FinishCurrentLevel", [](UserData& d) { d.FinishCurrentLevel(); }, 1,
         [](const UserData& d) { return d.currentLevelId == 1 && d.currentLevelBonusId == 0; }},
        {"PrevCurrentLevel", [](UserData& d) { d.PrevCurrentLevel(); }, 1,
         [](const UserData& d) { return d.currentLevelId == -1; }},
        {"SetIsBonusLevel unchanged", [](UserData& d) { d.SetIsBonusLevel(false); }, 1,
         [](const UserData& d) { return !d.isPlayingBonusLevel; }},
        {"RestartLevels",
         [](UserData& d) {
             // These direct writes cause no save, so the one expected save comes from
             // RestartLevels. It resets the normal level index and must keep the bonus index and
             // the coins.
             d.currentLevelId = 9;
             d.currentLevelBonusId = 4;
             d.currentCoin = 30;
             d.RestartLevels();
         },
         1,
         [](const UserData& d) {
             return d.currentLevelId == 0 && d.currentLevelBonusId == 4 && d.currentCoin == 30;
         }},
    };
    // Each row gets its own record and counter, attached before the operation runs, so no row can
    // disturb the next.
    for (const Case& c : cases) {
        UserData data;
        Counting counter;
        counter.Attach(data);
        c.op(data);
        EXPECT_EQ(counter.saves, c.saves) << c.name;
        EXPECT_TRUE(c.effect(data)) << c.name;
    }
}

TEST(UserData, AddCoinLimitsAndSubscribers) {
    Gen onCoinChanged;
    std::vector<std::string> calls;
    onCoinChanged.Add([&] { calls.push_back("first"); });
    onCoinChanged.Add([&] { calls.push_back("second"); });

    UserData data;
    // The record is given the address of a local callback list. The list is declared first and
    // therefore outlives the record.
    data.AttachCoinChanged(&onCoinChanged);
    data.AttachSaver([&](const UserData&) { calls.push_back("save"); });

    data.currentCoin = 10;
    // 10 - 11 would leave -1, so the call returns false, keeps the balance, and runs neither the
    // subscribers nor the save.
    EXPECT_FALSE(data.AddCoin(-11, true));
    EXPECT_EQ(data.currentCoin, 10);
    EXPECT_TRUE(calls.empty());

    // Spending down to exactly zero is allowed; only a result below zero is refused.
    EXPECT_TRUE(data.AddCoin(-10, true));
    EXPECT_EQ(data.currentCoin, 0);
    // Subscribers run in subscription order, before the save.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "save"}));

    // A sum above the integer range is refused rather than wrapped into a negative balance.
    data.currentCoin = INT32_MAX - 1;
    // Reaching INT32_MAX exactly is accepted. From there even one more coin is refused and the
    // balance stays unchanged.
    EXPECT_TRUE(data.AddCoin(1, false));
    EXPECT_EQ(data.currentCoin, INT32_MAX);
    EXPECT_FALSE(data.AddCoin(1, false));
    EXPECT_FALSE(data.AddCoin(INT32_MAX, false));
    EXPECT_EQ(data.currentCoin, INT32_MAX);
}

TEST(UserData, UsingSkinSetId) {
    struct Case {
        bool bonus;
        // The first element is the skin set on trial and the third counts the normal levels
        // finished with it. The rows keep 9 in the second, where it has no bearing on the expected
        // result.
        std::vector<int32_t> trial;  // empty: absent
        int32_t expected;
    };
    // A bonus level gives 15 whatever the trial says. Otherwise a trial with a positive id and a
    // counter below 2 wins: {7, 9, 1} gives 7, while {7, 9, 2} and {0, 9, 0} fall back to the
    // current set 3. A negative counter still counts as below 2.
    const Case cases[] = {
        {false, {}, 3},        {false, {7, 9, 0}, 7}, {false, {7, 9, 1}, 7},
        {false, {7, 9, 2}, 3}, {false, {0, 9, 0}, 3}, {false, {-1, 9, 0}, 3},
        {true, {7, 9, 0}, 15}, {true, {}, 15},        {false, {7, 9, -5}, 7},
        {false, {7}, 3},  // a short trial array read from a file: no trial, no read past its end
    };
    for (const Case& c : cases) {
        UserData data;
        data.currentSkinSetId = 3;
        data.isPlayingBonusLevel = c.bonus;
        // An empty vector in the table leaves the pointer null, which is how a record without a
        // trial looks.
        if (!c.trial.empty()) data.trySkinSetData = std::make_shared<std::vector<int32_t>>(c.trial);
        EXPECT_EQ(data.usingSkinSetId(), c.expected)
            << "bonus " << c.bonus << " trial size " << c.trial.size();
    }
}

TEST(UserData, TrialEndsAfterTwoFinishedNormalLevels) {
    UserData data;
    data.currentSkinSetId = 2;
    auto trial = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{7, 9, 0});
    data.SetTrySkinSet(trial);
    EXPECT_EQ(data.usingSkinSetId(), 7);

    // Bonus levels advance only the bonus index; the trial counter stays.
    data.isPlayingBonusLevel = true;
    data.FinishCurrentLevel();
    EXPECT_EQ(data.currentLevelBonusId, 1);
    EXPECT_EQ(data.currentLevelId, 0);
    EXPECT_EQ((*trial)[2], 0);
    data.isPlayingBonusLevel = false;

    // The counter goes from 0 to 1, which keeps the trial set 7 in use. The next finish takes it
    // to 2 and the record returns to its own set 2.
    data.FinishCurrentLevel();
    EXPECT_EQ(data.usingSkinSetId(), 7);
    data.FinishCurrentLevel();
    EXPECT_EQ(data.usingSkinSetId(), 2);
    // The record kept the caller's array: the caller sees the counter move.
    EXPECT_EQ((*trial)[2], 2);
    (*trial)[2] = 0;
    // Sharing works both ways: resetting the counter through the caller's pointer revives the
    // trial inside the record.
    EXPECT_EQ(data.usingSkinSetId(), 7);

    // A trial array too short to hold a counter is left alone instead of written past its end.
    data.trySkinSetData = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{7});
    data.FinishCurrentLevel();
    EXPECT_EQ(*data.trySkinSetData, std::vector<int32_t>{7});
    // Three normal levels were finished in this test; the bonus level does not count, and the
    // short trial array does not stop the index from advancing.
    EXPECT_EQ(data.currentLevelId, 3);
}

// Unlike UserData, choosing the skin already in use also saves here. The five saves are two skin
// choices, two finished levels and one restart, and the restart keeps skin 4.
TEST(PetModData, OperationsSaveEveryTime) {
    PetModData pet;
    int saves = 0;
    pet.AttachSaver([&](const PetModData&) { ++saves; });
    pet.UserSkinSet(0);  // unchanged, still saved
    pet.UserSkinSet(4);
    pet.FinishCurrentLevel();
    pet.FinishCurrentLevel();
    EXPECT_EQ(pet.currentLevelId, 2);
    pet.RestartLevels();
    EXPECT_EQ(saves, 5);
    EXPECT_EQ(pet.currentLevelId, 0);
    EXPECT_EQ(pet.currentSkinId, 4);
}

TEST(Gen, OrderAndChangesDuringInvoke) {
    Gen gen;
    EXPECT_FALSE(gen.HasSubscribers());
    std::vector<int> calls;
    Gen::Token second = 0;
    // The token is captured by reference because it is known only after the second Add below. This
    // callback runs in both invocations, so the second Remove gets a token that is already gone
    // and must do no harm.
    gen.Add([&] {
        calls.push_back(1);
        gen.Remove(second);  // takes effect from the next invocation
    });
    second = gen.Add([&] { calls.push_back(2); });
    gen.Add([&] { calls.push_back(3); });
    gen.Invoke();
    gen.Invoke();
    // The second callback still runs in the invocation that removes it, and is missing from the
    // next one. The others keep their subscription order.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 1, 3}));
}
