/*
 * Sends records with every stored member changed through the binary form, the JSON form and both
 * in either order, and expects equal values back. The two Through helpers each do one encode and
 * decode, and ExpectEveryFormKeeps chains them, so a member that one form drops returns with its
 * fresh value and fails the comparison.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/data/records/RecordCodec.h"
#include "game/data/records/RecordJson.h"

namespace {

// Every stored member away from its fresh value, so a member one form forgets comes back fresh.
UserData EveryUserDataMember() {
    // A member added to the record must be set here too, or losing it would go unnoticed.
    UserData d;
    d.currentLevelId = 41;
    d.currentLevelBonusId = 7;
    d.isPlayingBonusLevel = true;
    d.currentCoin = 123456;
    d.unlockedSkinSetIds = IntList{0, 3, 9, 12, 20};
    d.boughtSkinSetIds = IntList{9, 12};
    d.currentSkinSetId = 12;
    d.trySkinSetData = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{7, 9, 1});
    d.endGameSkinSetData = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{12, 3});
    return d;
}

PetModData EveryPetModDataMember() {
    PetModData d;
    d.currentLevelId = 17;
    d.currentSkinId = 4;
    return d;
}

// On a decode error this returns a fresh record, which then also fails the caller's comparison,
// since the original is required not to be fresh.
template <class Record>
Record ThroughBinary(const Record& record) {
    std::vector<uint8_t> bytes = EncodeRecord(record);
    auto back = DecodeRecord(bytes.data(), bytes.size());
    EXPECT_TRUE(back.ok()) << back.error().message << " at byte " << back.error().offset;
    return back.ok() ? std::get<Record>(*back) : Record();
}

template <class Record>
Record ThroughJson(const Record& record) {
    auto back = RecordFromJson(RecordToJson(record).dump());
    EXPECT_TRUE(back.ok()) << back.error().message;
    return back.ok() ? std::get<Record>(*back) : Record();
}

template <class Record>
void ExpectEveryFormKeeps(const Record& original) {
    // Guards the test itself: a fresh original would pass even if a form kept nothing.
    ASSERT_FALSE(original.SameValues(Record()));
    // The lambdas capture nothing, so they convert to plain function pointers.
    struct Path {
        const char* name;
        Record (*through)(const Record&);
    };
    const Path paths[] = {
        {"binary", [](const Record& r) { return ThroughBinary(r); }},
        {"json", [](const Record& r) { return ThroughJson(r); }},
        {"binary then json", [](const Record& r) { return ThroughJson(ThroughBinary(r)); }},
        {"json then binary", [](const Record& r) { return ThroughBinary(ThroughJson(r)); }},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        Record back = path.through(original);
        EXPECT_TRUE(back.SameValues(original)) << RecordToJson(back).dump();
    }
}

TEST(RecordForms, EveryMemberSurvivesTheBinaryAndJsonForms) {
    {
        SCOPED_TRACE("UserData");
        ExpectEveryFormKeeps(EveryUserDataMember());
    }
    {
        SCOPED_TRACE("PetModData");
        ExpectEveryFormKeeps(EveryPetModDataMember());
    }
}

}  // namespace
