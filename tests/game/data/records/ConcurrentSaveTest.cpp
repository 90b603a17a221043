// Two writers saving one record at the same moment, round after round, as a double-launched
// game or a tool writing while the game runs would: whichever save lands last, the file on disk
// is always one whole record that loads.
#include <gtest/gtest.h>

#include <barrier>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "game/data/records/RecordCodec.h"
#include "game/data/records/SaveLoadSystem.h"
#include "support/ScopedTempDir.h"

namespace fs = std::filesystem;

namespace {

// Of different lengths, so that one overwriting the other in place would leave a tail behind.
UserData LongRecord() {
    UserData d;
    d.currentCoin = 1111;
    for (int32_t id = 6; id < 200; ++id) d.unlockedSkinSetIds.Add(id);
    d.trySkinSetData = std::make_shared<std::vector<int32_t>>(64, 7);
    return d;
}

UserData ShortRecord() {
    UserData d;
    d.currentCoin = 2;
    return d;
}

TEST(ConcurrentSaveTest, TwoWritersAtOnceNeverLeaveARecordThatFailsToLoad) {
    hw::test::ScopedTempDir dir("hw-concurrent");
    const UserData records[2] = {LongRecord(), ShortRecord()};
    const fs::path file = dir / "user_data.vp";
    constexpr int kRounds = 400;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);

    // Each round both writers are released together; the file is checked once both are done.
    std::barrier start(3), done(3);
    bool stop = false;
    bool saved[2] = {true, true};
    auto writer = [&](int which) {
        SaveLoadSystem store(dir.string());
        for (;;) {
            start.arrive_and_wait();
            if (stop) return;
            saved[which] = store.Save(records[which], "user_data") && saved[which];
            done.arrive_and_wait();
        }
    };
    std::thread a(writer, 0), b(writer, 1);
    int rounds = 0, bad = 0;
    std::string firstProblem;
    for (; rounds < kRounds && std::chrono::steady_clock::now() < deadline; ++rounds) {
        start.arrive_and_wait();
        done.arrive_and_wait();
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        auto loaded = DecodeUserData(bytes.data(), bytes.size());
        if (loaded.ok() && (loaded->SameValues(records[0]) || loaded->SameValues(records[1])))
            continue;
        if (bad++ == 0)
            firstProblem = loaded.ok() ? "a record that neither writer saved"
                                       : loaded.error().message + " at byte " +
                                             std::to_string(loaded.error().offset);
    }
    stop = true;
    start.arrive_and_wait();
    a.join();
    b.join();

    EXPECT_GE(rounds, 100) << "too few rounds in the time allowed";
    EXPECT_EQ(bad, 0) << bad << " of " << rounds << " rounds left a bad file, first: "
                      << firstProblem;
    EXPECT_TRUE(saved[0] && saved[1]);
    // Every temporary file went, renamed or removed.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename());
    EXPECT_EQ(names, (std::vector<std::string>{"user_data.vp"}));
}

}  // namespace
