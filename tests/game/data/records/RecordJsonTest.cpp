/*
 * Pins the JSON form of the save records: the exact text that is dumped, the reading of full and
 * partial objects, and the error for each kind of bad input. Together the tests fix which keys and
 * value types the reader takes.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/data/records/RecordJson.h"

// Comparing whole strings also fixes the key order and the absence of spaces, which the JSON
// expectations of the codec tests rely on.
TEST(RecordJson, DumpFormat) {
    EXPECT_EQ(RecordToJson(UserData()).dump(),
              R"({"record":"UserData","currentLevelId":0,"currentLevelBonusId":0,)"
              R"("isPlayingBonusLevel":false,"currentCoin":0,"unlockedSkinSetIds":[0,1,2,3,4,5],)"
              R"("boughtSkinSetIds":[0],"currentSkinSetId":0,"trySkinSetData":null,)"
              R"("endGameSkinSetData":null})");
    UserData d;
    d.unlockedSkinSetIds = IntList::FromStored({2}, 16, 1);  // spare capacity is not shown
    // Present but empty, so it must dump as [], while the untouched array in the fresh record
    // above dumps as null.
    d.trySkinSetData = std::make_shared<std::vector<int32_t>>();
    auto j = RecordToJson(d);
    EXPECT_EQ(j["unlockedSkinSetIds"].dump(), "[2]");
    EXPECT_EQ(j["trySkinSetData"].dump(), "[]");
    PetModData pet;
    pet.currentSkinId = 3;
    EXPECT_EQ(RecordToJson(pet).dump(),
              R"({"record":"PetModData","currentLevelId":0,"currentSkinId":3})");
}

// Mixes changed and untouched members, among them a negative number, the largest 32-bit value and
// an array left null.
TEST(RecordJson, ReadsBackWhatItDumps) {
    UserData d;
    d.currentLevelId = -7;
    d.isPlayingBonusLevel = true;
    d.currentCoin = INT32_MAX;
    d.boughtSkinSetIds = IntList{0, 4};
    d.endGameSkinSetData = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{3, 9});
    auto back = RecordFromJson(RecordToJson(d).dump());
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_TRUE(std::get<UserData>(*back).SameValues(d));

    // Missing keys keep fresh values.
    auto partial = RecordFromJson(R"({"record":"UserData","currentCoin":5})");
    ASSERT_TRUE(partial.ok());
    UserData expected;
    expected.currentCoin = 5;
    EXPECT_TRUE(std::get<UserData>(*partial).SameValues(expected));
}

TEST(RecordJson, RefusesBadInput) {
    // The message is looked for anywhere in the error text.
    struct Case {
        const char* json;
        const char* message;
    };
    // The integer limits are tested one step outside: 2147483648 is INT32_MAX + 1 and -2147483649
    // is INT32_MIN - 1. Null is refused for a list, although the binary reader takes it as empty;
    // only the two array members are dumped as null. A key of the other record counts as unknown.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"[1]", "one JSON object"},
        {R"({"currentCoin":1})", "missing \"record\""},
        {R"({"record":"Other"})", "not a save record: Other"},
        {R"({"record":"UserData","coins":1})", "unknown key \"coins\""},
        {R"({"record":"UserData","currentCoin":2147483648})", "32-bit integer"},
        {R"({"record":"UserData","currentCoin":-2147483649})", "32-bit integer"},
        {R"({"record":"UserData","currentCoin":1.5})", "32-bit integer"},
        {R"({"record":"UserData","isPlayingBonusLevel":1})", "true or false"},
        {R"({"record":"UserData","boughtSkinSetIds":null})", "array of integers"},
        {R"({"record":"UserData","trySkinSetData":[1,"2"]})", "32-bit integers"},
        {R"({"record":"PetModData","currentSkinSetId":1})", "unknown key"},
    };
    for (const Case& c : cases) {
        auto record = RecordFromJson(c.json);
        ASSERT_FALSE(record.ok()) << c.json;
        EXPECT_NE(record.error().message.find(c.message), std::string::npos)
            << c.json << " -> " << record.error().message;
    }
}
