// The pieces every SDK stand-in leans on: events that survive handlers unsubscribing while
// they run, the queue from worker threads to the frame, and settings that never fail a start.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/MainThreadQueue.h"
#include "platform/PlatformSettings.h"
#include "platform/SdkEvent.h"

using namespace hw::platform;

TEST(SdkEvent, HandlersMayUnsubscribeThemselvesAndOthersWhileRaised) {
    SdkEvent<int> ev;
    std::vector<int> calls;
    SubscriptionId second = 0;
    SubscriptionId first = ev.Subscribe([&](int v) {
        calls.push_back(v);
        ev.Unsubscribe(second);  // a screen closing another's subscription
    });
    second = ev.Subscribe([&](int v) { calls.push_back(100 + v); });
    ev.Subscribe([&](int v) {
        calls.push_back(200 + v);
        ev.Subscribe([&](int w) { calls.push_back(300 + w); });  // from the next raise on
    });
    ev.Raise(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 201}));
    ev.Unsubscribe(first);
    calls.clear();
    ev.Raise(2);
    EXPECT_EQ(calls, (std::vector<int>{202, 302}));
}

TEST(MainThreadQueue, RunsWorkerPostsInOrderAndDefersPostsMadeWhileDraining) {
    MainThreadQueue q;
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) q.Post([&ran, i] { ran.push_back(i); });
    });
    worker.join();
    q.Post([&] { q.Post([&] { ran.push_back(-1); }); });
    EXPECT_EQ(q.Drain(), 101u);
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[i], i);
    EXPECT_EQ(q.pending(), 1u);
    q.Drain();
    EXPECT_EQ(ran.back(), -1);
}

TEST(PlatformSettings, ReadsNestedKeysAndFallsBackOnMissingOrWrongTypes) {
    PlatformSettings s = PlatformSettings::FromJson(
        R"({"ads": {"appKey": "k", "fillRate": 0.75, "latencyMs": 800, "enabled": true},
            "bad": {"count": "seven"}})",
        "test.json");
    EXPECT_EQ(s.String("ads.appKey", ""), "k");
    EXPECT_DOUBLE_EQ(s.Number("ads.fillRate", 1.0), 0.75);
    EXPECT_EQ(s.Int("ads.latencyMs", 0), 800);
    EXPECT_TRUE(s.Bool("ads.enabled", false));
    EXPECT_EQ(s.Int("bad.count", 7), 7);             // wrong type: the default
    EXPECT_EQ(s.String("ads.missing", "d"), "d");    // missing: the default
    EXPECT_EQ(s.Int("ads.appKey.deeper", 3), 3);     // a path through a string
    EXPECT_EQ(s.Int("ads.fillRate", 5), 5);          // a fraction is not a whole number

    PlatformSettings broken = PlatformSettings::FromJson("{not json", "broken.json");
    EXPECT_EQ(broken.String("ads.appKey", "fallback"), "fallback");
}
