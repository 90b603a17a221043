/*
 * Checks the binary form of the save records in both directions. Encoded records must match stored
 * fixture files byte for byte, and those files, like streams built by hand with the nrbftest
 * helpers, must decode to known values. EveryMemberSet is the common reference for the writing,
 * reading and round-trip tests. Hand-built streams cover legal layouts and malformed input, where
 * the error text and often the byte offset are part of what is checked.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/data/nrbf/NrbfTestStream.h"
#include "game/data/records/RecordCodec.h"
#include "game/data/records/RecordJson.h"

using namespace nrbftest;

namespace {

// Reads the whole file as raw bytes. The stream is not checked, so a file that cannot be opened
// comes back as an empty vector; callers notice through a failed comparison or decode, or test for
// emptiness first.
std::vector<uint8_t> Fixture(const std::string& name) {
    std::ifstream in(std::string(HW_TEST_DIR) + "/game/data/records/fixtures/" + name,
                     std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

// The values here and the bytes in every_member.vp must agree, so changing one means writing the
// other anew. The two arrays are separate objects of different lengths, which keeps a swap of the
// two members visible.
UserData EveryMemberSet() {
    UserData d;
    d.currentLevelId = 41;
    d.currentLevelBonusId = 7;
    d.isPlayingBonusLevel = true;
    d.currentCoin = 123456;
    d.unlockedSkinSetIds = IntList{0, 1, 2, 3, 4, 5, 9, 12};
    d.boughtSkinSetIds = IntList{0, 9};
    d.currentSkinSetId = 9;
    d.trySkinSetData = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{7, 9, 1});
    d.endGameSkinSetData = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{12, 3});
    return d;
}

// A failed decode is recorded without ending the test, and a fresh record is returned so that the
// caller's next checks still have something to look at. The error is read only while building the
// failure message, that is, when there is one.
UserData Decoded(const Stream& s) {
    auto record = DecodeUserData(s.data(), s.size());
    EXPECT_TRUE(record.ok()) << record.error().message << " @" << record.error().offset;
    return record.ok() ? record.value() : UserData();
}

// One string for the whole record, used both to compare every shown member at once and to make
// failures readable.
std::string Json(const UserData& d) {
    return RecordToJson(d).dump();
}

// The root UserData class record with the given members (typed), library 2 already written.
Stream UserDataHead(const std::vector<TestMember>& members) {
    // The root takes object id 1 and refers to library id 2. The caller must still append one
    // value per member, in the order given, and then the end record.
    Stream s;
    s.header(1).library(2, "Game");
    s.classTyped(1, "UserData", members, 2);
    return s;
}

}  // namespace

// The fixtures were written by the platform serializer (see tests/interop).
TEST(RecordCodec, WritesWhatThePlatformSerializerWrites) {
    // Equality of the full byte vectors leaves no room for a different member order, object
    // numbering or record kind, even where the result would decode to the same values.
    EXPECT_EQ(EncodeRecord(UserData()), Fixture("fresh.vp"));
    EXPECT_EQ(EncodeRecord(EveryMemberSet()), Fixture("every_member.vp"));
    PetModData pet;
    pet.currentLevelId = 12;
    pet.currentSkinId = 3;
    EXPECT_EQ(EncodeRecord(pet), Fixture("pet.vp"));
}

TEST(RecordCodec, ReadsThePlatformSerializersFiles) {
    auto fresh = Fixture("fresh.vp");
    auto decoded = DecodeUserData(fresh.data(), fresh.size());
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    EXPECT_TRUE(decoded->SameValues(UserData()));

    auto every = Fixture("every_member.vp");
    decoded = DecodeUserData(every.data(), every.size());
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    EXPECT_TRUE(decoded->SameValues(EveryMemberSet())) << Json(*decoded);

    // Class records without member types, as the serializer writes them on request.
    auto typeless = Fixture("typeless.vp");
    // With no types in the class record, the reader has to know the type of a member from its name
    // to tell how many bytes its value takes.
    decoded = DecodeUserData(typeless.data(), typeless.size());
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    EXPECT_EQ(decoded->currentCoin, 77);
    // Arrays keep their stored length: the trailing 0 is an element here, not spare room as it can
    // be in the array behind a list.
    EXPECT_EQ(*decoded->trySkinSetData, (std::vector<int32_t>{7, 9, 0}));
}

// Layouts the platform's writer never produces and the format allows: a library sharing its id
// with an object, and null runs standing in class member slots, a run covering as many members
// as its count. tests/interop has the platform's reader load each fixture beside ours; the one
// under not_for_mono/ is left out there because that reader fails on a run of two or more in
// member slots (it takes any run as a single null and then misreads the next member).
TEST(RecordCodec, ReadsLayoutsThePlatformReaderLoads) {
    // What the four fixtures have in common. They differ in the last two members alone, so each
    // case adds just the array or null expected there.
    const std::string lists = R"("unlockedSkinSetIds":[0,1,2,3,4,5,9],"boughtSkinSetIds":[0,9],)";
    const std::string head = R"({"record":"UserData","currentLevelId":42,"currentLevelBonusId":3,)"
                             R"("isPlayingBonusLevel":false,"currentCoin":999,)" +
                             lists + R"("currentSkinSetId":9,)";
    struct Case {
        const char* fixture;
        std::string json;
    };
    const Case cases[] = {
        {"library_id_shared.vp", head + R"("trySkinSetData":[7,9,1],"endGameSkinSetData":null})"},
        {"null_run_member.vp", head + R"("trySkinSetData":null,"endGameSkinSetData":[12,3]})"},
        {"null_run_256_member.vp", head + R"("trySkinSetData":null,"endGameSkinSetData":[12,3]})"},
        {"not_for_mono/null_run_two_members.vp",
         head + R"("trySkinSetData":null,"endGameSkinSetData":null})"},
    };
    for (const Case& c : cases) {
        auto bytes = Fixture(c.fixture);
        // Tells a fixture that is missing or empty apart from one that the decoder refuses.
        ASSERT_FALSE(bytes.empty()) << c.fixture;
        auto decoded = DecodeUserData(bytes.data(), bytes.size());
        ASSERT_TRUE(decoded.ok()) << c.fixture << ": " << decoded.error().message << " at byte "
                                  << decoded.error().offset;
        // The dump writes null for an absent array and [] for an empty one, so a null run that is
        // miscounted shows up as a changed or shifted member.
        EXPECT_EQ(Json(*decoded), c.json) << c.fixture;
    }
}

TEST(RecordCodec, RoundTrip) {
    // Each setup edits a fresh record in place, so a case names just what differs from the fresh
    // values.
    struct Case {
        const char* name;
        std::function<void(UserData&)> setup;
    };
    const std::vector<Case> cases = {
        {"fresh", [](UserData&) {}},
        {"every member", [](UserData& d) { d = EveryMemberSet(); }},
        {"empty lists", [](UserData& d) { d.unlockedSkinSetIds = {}, d.boughtSkinSetIds = {}; }},
        {"one empty list", [](UserData& d) { d.boughtSkinSetIds = {}; }},
        {"spare capacity",
         [](UserData& d) {
             // Two elements in a list with more room than they need. The elements alone would
             // survive without that room; the comparison of re-encoded bytes below is what notices
             // its loss.
             d.unlockedSkinSetIds = IntList::FromStored({4, 5}, 64, 99);
         }},
        {"empty arrays",
         [](UserData& d) {
             // An empty array is not an absent one: the fresh record holds null in these members,
             // and the two must stay distinct.
             d.trySkinSetData = std::make_shared<std::vector<int32_t>>();
             d.endGameSkinSetData = std::make_shared<std::vector<int32_t>>();
         }},
        {"extremes",
         [](UserData& d) {
             d.currentLevelId = INT32_MIN;
             d.currentCoin = INT32_MAX;
             d.unlockedSkinSetIds = IntList{INT32_MIN, INT32_MAX};
             d.endGameSkinSetData =
                 std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{INT32_MIN, -1});
         }},
        {"one array in both members",
         [](UserData& d) {
             // Both members point at one array object, which has to be written so that the
             // re-encoded bytes come out the same.
             d.trySkinSetData = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{1, 2});
             d.endGameSkinSetData = d.trySkinSetData;
         }},
    };
    for (const Case& c : cases) {
        UserData original;
        c.setup(original);
        std::vector<uint8_t> bytes = EncodeRecord(original);
        auto decoded = DecodeUserData(bytes.data(), bytes.size());
        ASSERT_TRUE(decoded.ok()) << c.name << ": " << decoded.error().message;
        EXPECT_TRUE(decoded->SameValues(original)) << c.name << ": " << Json(*decoded);
        // What is stored besides the elements survives too, so a re-save is identical.
        EXPECT_EQ(EncodeRecord(*decoded), bytes) << c.name;
    }
    // Equal values would not show whether the array was duplicated on the way. Comparing
    // shared_ptr objects compares addresses, so two separate arrays with the elements 1, 2, 0
    // would fail here.
    UserData shared;
    shared.trySkinSetData = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{1, 2, 0});
    shared.endGameSkinSetData = shared.trySkinSetData;
    std::vector<uint8_t> bytes = EncodeRecord(shared);
    auto decoded = DecodeUserData(bytes.data(), bytes.size());
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded->trySkinSetData, decoded->endGameSkinSetData);  // still one array
}

TEST(RecordCodec, OtherLegalLayouts) {
    // The order of this list is the order in which the root's values must follow in the stream
    // below.
    const std::vector<TestMember> allMembers = {
        Int32Member(Backing("currentLevelId")),       Int32Member(Backing("currentLevelBonusId")),
        BoolMember(Backing("isPlayingBonusLevel")),   Int32Member(Backing("currentCoin")),
        ListMember(Backing("unlockedSkinSetIds")),    ListMember(Backing("boughtSkinSetIds")),
        Int32Member(Backing("currentSkinSetId")),     IntArrayMember(Backing("trySkinSetData")),
        IntArrayMember(Backing("endGameSkinSetData"))};

    // Referenced objects before the root (backward references), in another order, the second
    // list with its own full class record, and the arrays before the lists that use them.
    Stream s;
    // List 11 uses 3 of the 4 slots of array 20, so it reads as 9, 8, 7 with capacity 4, and its
    // last argument comes back as version 5. The 0 in the fourth slot is spare and must not appear
    // among the items.
    s.header(1).library(2, "Game");
    s.intArray(20, {9, 8, 7, 0});
    s.list(11, 20, 3, 5);
    s.intArray(21, {1});
    s.classTyped(1, "UserData", allMembers, 2);
    // In the order of allMembers: level 4, bonus level 2, true, 50 coins, unlocked list 12, bought
    // list 11, skin set 6, try array 30 and no end-game array. Objects 12 and 30 are not yet known
    // at this point, so the reader has to resolve them after the root.
    s.i32(4).i32(2).u8(1).i32(50).ref(12).ref(11).i32(6).ref(30).null();
    s.list(12, 21, 1, 1);       // own full record, after the root
    s.intArray(30, {5, 6, 0});  // forward reference from the root
    s.end();
    UserData d = Decoded(s);
    EXPECT_EQ(d.currentLevelId, 4);
    EXPECT_TRUE(d.isPlayingBonusLevel);
    EXPECT_EQ(d.unlockedSkinSetIds.items(), (std::vector<int32_t>{1}));
    EXPECT_EQ(d.boughtSkinSetIds.items(), (std::vector<int32_t>{9, 8, 7}));
    EXPECT_EQ(d.boughtSkinSetIds.capacity(), 4);
    EXPECT_EQ(d.boughtSkinSetIds.version(), 5);
    EXPECT_EQ(*d.trySkinSetData, (std::vector<int32_t>{5, 6, 0}));
    EXPECT_EQ(d.usingSkinSetId(), 15);

    // Members in another order, some missing (fresh values stay), an unknown one ignored, an
    // Int32 carried as a typed primitive in an object slot, an array as a one-dimensional
    // BinaryArray, and a list written without member types.
    Stream t;
    t.header(1).library(2, "Game");
    t.classTyped(
        1, "UserData",
        {IntArrayMember(Backing("endGameSkinSetData")), ObjectMember(Backing("currentCoin")),
         Int32Member("somethingNew"), ListMember(Backing("boughtSkinSetIds"))},
        2);
    // Array 3 goes to endGameSkinSetData, the typed value 321 to currentCoin, 77 to the unknown
    // member and list 4 to boughtSkinSetIds. The 77 must be consumed although it is dropped, or
    // the list reference would be read from the wrong place.
    t.ref(3).u8(8).u8(8).i32(321).i32(77).ref(4);
    // Array 3 itself: one dimension, length 2, Int32 elements 4 and 2.
    t.u8(7).i32(3).u8(0).i32(1).i32(2).u8(0).u8(8).i32(4).i32(2);
    // The list has another class name, its size ahead of its items and no version, and still
    // decodes: it is accepted by the members it has.
    t.classUntyped(4, "MyList", {"_size", "_items"}, 0).i32(2).ref(5);
    t.intArray(5, {3, 1});
    t.end();
    d = Decoded(t);
    EXPECT_EQ(d.currentCoin, 321);
    EXPECT_EQ(*d.endGameSkinSetData, (std::vector<int32_t>{4, 2}));
    EXPECT_EQ(d.boughtSkinSetIds.items(), (std::vector<int32_t>{3, 1}));
    // The root has no unlockedSkinSetIds and no trySkinSetData, so the first keeps the fresh ids
    // and the second stays null.
    EXPECT_EQ(d.unlockedSkinSetIds.items(), UserData().unlockedSkinSetIds.items());
    EXPECT_FALSE(d.trySkinSetData);

    // A null list reads as an empty list.
    Stream u = UserDataHead({ListMember(Backing("unlockedSkinSetIds"))});
    // A fresh record already has unlocked ids, so a size of 0 shows that the null was applied and
    // not skipped like a missing member.
    u.null().end();
    EXPECT_EQ(Decoded(u).unlockedSkinSetIds.size(), 0);
}

TEST(RecordCodec, MappingErrors) {
    // The message needs to be only a part of the reported text. An offset of 0 means that the
    // position is not checked for that case.
    struct Case {
        const char* name;
        Stream stream;
        const char* message;
        uint64_t offset;
    };
    // Common start of the streams, whatever record follows. The header takes 17 bytes and the
    // library record 10, so the root class record begins at byte 27, the offset expected when the
    // root itself is refused.
    auto pet = [] {
        Stream s;
        s.header(1).library(2, "Game");
        return s;
    };
    // For a wrong member the offset is where its value starts, so it moves with the length of the
    // member name: 80 for currentCoin, 88 for isPlayingBonusLevel, whose name is 8 letters longer.
    // Renaming a member in a case changes its offset. An unknown member is an error only in the
    // typeless record: without a type nobody can tell how many bytes to skip, while a typed one is
    // simply passed over.
    std::vector<Case> cases = {
        {"other root class", pet().classTyped(1, "Inventory", {Int32Member("a")}, 2).i32(1).end(),
         "not a save record: Inventory", 27},
        {"root is an array", Stream().header(1).intArray(1, {1}).end(),
         "root is not a class record", 17},
        {"Int32 member recorded as Int64",
         pet()
             .classTyped(1, "UserData", {{Backing("currentCoin"), 0, 9, {}, 0}}, 2)
             .raw({1, 0, 0, 0, 0, 0, 0, 0})
             .end(),
         "member currentCoin: expected an Int32", 80},
        {"bool member recorded as Int32",
         pet()
             .classTyped(1, "UserData", {Int32Member(Backing("isPlayingBonusLevel"))}, 2)
             .i32(1)
             .end(),
         "member isPlayingBonusLevel: expected a Boolean", 88},
        {"array member holding a string",
         pet()
             .classTyped(1, "UserData", {ObjectMember(Backing("trySkinSetData"))}, 2)
             .u8(6)
             .i32(3)
             .str("x")
             .end(),
         "member trySkinSetData: expected an array of Int32", 82},
        {"array with a lower bound",
         pet()
             .classTyped(1, "UserData", {ObjectMember(Backing("trySkinSetData"))}, 2)
             .ref(3)
             .u8(7)
             .i32(3)
             .u8(3)
             .i32(1)
             .i32(1)
             .i32(1)
             .u8(0)
             .u8(8)
             .i32(5)
             .end(),
         "member trySkinSetData: expected an array of Int32", 82},
        {"list member holding an array",
         pet()
             .classTyped(1, "UserData", {ObjectMember(Backing("boughtSkinSetIds"))}, 2)
             .ref(3)
             .intArray(3, {1})
             .end(),
         "member boughtSkinSetIds: expected a list of Int32", 84},
        {"list size beyond its backing array",
         pet()
             .classTyped(1, "UserData", {ListMember(Backing("boughtSkinSetIds"))}, 2)
             .ref(3)
             .list(3, 4, 5)
             .intArray(4, {1, 2})
             .end(),
         "list size 5 outside its backing array of 2", 0},
        {"list whose member is the record itself (a cycle)",
         pet().classTyped(1, "UserData", {ListMember(Backing("boughtSkinSetIds"))}, 2).ref(1).end(),
         "member boughtSkinSetIds: expected a list of Int32", 0},
        {"typeless record with an unknown member",
         pet().classUntyped(1, "UserData", {Backing("mystery")}, 2).i32(0).end(),
         "recorded without member types", 27},
    };
    for (const Case& c : cases) {
        // DecodeRecord accepts either record, so a foreign root class is reported as no save
        // record at all, not as the wrong one of the two.
        auto record = DecodeRecord(c.stream.data(), c.stream.size());
        ASSERT_FALSE(record.ok()) << c.name << ": decoded";
        EXPECT_NE(record.error().message.find(c.message), std::string::npos)
            << c.name << ": got \"" << record.error().message << "\"";
        if (c.offset) {
            EXPECT_EQ(record.error().offset, c.offset) << c.name;
        }
    }

    // Asking for one record and finding the other.
    auto petBytes = Fixture("pet.vp");
    // The pet file is a valid record, so the refusal comes from the requested type alone, and the
    // message names both types.
    auto wrong = DecodeUserData(petBytes.data(), petBytes.size());
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(wrong.error().message, "expected a UserData record, found PetModData");
}
