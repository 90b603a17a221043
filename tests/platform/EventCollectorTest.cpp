// Events on their way to a collector: kept on disk until the collector acknowledges them, sent
// in order, resent with the same ids after a failure, and carried over a shutdown (or a kill)
// to the next run. A local HTTP server stands in for the collector.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/MainThreadQueue.h"
#include "platform/analytics/DesktopAnalytics.h"
#include "platform/analytics/EventLog.h"
#include "platform/analytics/EventOutbox.h"
#include "platform/analytics/EventUploader.h"
#include "support/LocalHttpServer.h"
#include "support/ScopedTempDir.h"

using namespace hw::platform;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

/// A collector that answers the first `failures` posts with `failStatus`, then accepts.
struct Collector {
    struct Post {
        long status;
        std::vector<std::string> ids, events;
        std::string authorization, app, sdk;
    };
    /// The next `n` posts are answered with `status`.
    void FailNext(int n, int status = 500) {
        std::lock_guard lock(mutex);
        failures = n;
        failStatus = status;
    }

    /// Names of the events of the accepted posts, in the order they arrived.
    std::vector<std::string> Accepted() {
        std::lock_guard lock(mutex);
        std::vector<std::string> out;
        for (const Post& p : posts)
            if (p.status == 200) out.insert(out.end(), p.events.begin(), p.events.end());
        return out;
    }
    std::vector<Post> Posts() {
        std::lock_guard lock(mutex);
        return posts;
    }

    void Serve(hw::test::LocalHttpServer& server) {
        server.http.Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
            Post p;
            const nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
            if (body.is_object()) {
                p.app = body.value("app", "");
                p.sdk = body.value("sdk", "");
                for (const auto& e : body["events"]) {
                    p.ids.push_back(e.value("id", ""));
                    p.events.push_back(e.value("event", ""));
                }
            }
            p.authorization = req.get_header_value("Authorization");
            std::lock_guard lock(mutex);
            p.status = failures > 0 ? failStatus : 200;
            if (failures > 0) --failures;
            res.status = static_cast<int>(p.status);
            posts.push_back(std::move(p));
        });
    }

  private:
    std::mutex mutex;
    std::vector<Post> posts;
    int failures = 0;
    int failStatus = 500;
};

std::string EventLine(const std::string& name) {
    nlohmann::ordered_json r = EventLog::NewRecord("analytics");
    r["event"] = name;
    return EventLog::Line(r);
}

std::vector<std::string> Names(const std::string& prefix, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

class EventCollector : public ::testing::Test {
  protected:
    void SetUp() override {
        collector.Serve(server);
        server.Start();
        settings.url = server.Url("/events");
        settings.apiKey = "test-key";
        settings.appId = "test-app";
        settings.batchSize = 3;
        settings.timeoutMs = 5'000;
        settings.retryInitialMs = 10;
        settings.retryMaxMs = 40;
    }
    /// Puts events in the outbox as an earlier run left them, before any uploader starts, so
    /// the batches are exactly batchSize long.
    void Backlog(const std::vector<std::string>& names) {
        EventOutbox outbox(outboxDir, settings.outboxMaxBytes);
        for (const std::string& n : names) ASSERT_TRUE(outbox.Append(EventLine(n)));
    }

    hw::test::ScopedTempDir tmp{"hw-collector"};
    const fs::path outboxDir = tmp / "analytics-outbox";
    Collector collector;
    hw::test::LocalHttpServer server;
    CollectorSettings settings;
};

}  // namespace

TEST_F(EventCollector, PostsEveryEventInOrderInBatchesWithTheAccount) {
    Backlog(Names("a", 7));
    {
        MainThreadQueue queue;
        DesktopAnalytics analytics(
            queue, std::make_shared<EventLog>(tmp / EventLog::kFileName),
            std::make_unique<EventUploader>(settings, outboxDir, "analytics"));
        for (const std::string& n : Names("b", 5)) analytics.LogEvent(n);
        ASSERT_TRUE(analytics.uploader()->WaitUntilIdle(10s));
    }
    std::vector<std::string> expected = Names("a", 7);
    for (const std::string& n : Names("b", 5)) expected.push_back(n);
    EXPECT_EQ(collector.Accepted(), expected);

    const auto posts = collector.Posts();
    ASSERT_GE(posts.size(), 3u);
    EXPECT_EQ(posts[0].events, (std::vector<std::string>{"a0", "a1", "a2"}));
    for (const auto& p : posts) {
        EXPECT_LE(p.events.size(), 3u);
        EXPECT_EQ(p.authorization, "Bearer test-key");
        EXPECT_EQ(p.app, "test-app");
        EXPECT_EQ(p.sdk, "analytics");
    }
    EventOutbox after(outboxDir, settings.outboxMaxBytes);
    EXPECT_TRUE(after.Empty()) << "acknowledged events are not kept";
}

TEST_F(EventCollector, ServerFailingTwiceThenAcceptingGetsEveryEventExactlyOnce) {
    collector.FailNext(2);
    Backlog(Names("e", 5));
    {
        EventUploader uploader(settings, outboxDir, "analytics");
        ASSERT_TRUE(uploader.WaitUntilIdle(10s));
    }
    EXPECT_EQ(collector.Accepted(), Names("e", 5));
    const auto posts = collector.Posts();
    ASSERT_GE(posts.size(), 3u);
    // The refused batch went out again as it was: a collector may drop ids it already has.
    EXPECT_EQ(posts[0].ids, posts[1].ids);
    EXPECT_EQ(posts[1].ids, posts[2].ids);
    EXPECT_EQ(posts[2].status, 200);
}

TEST_F(EventCollector, KillBetweenWriteAndSendLosesNothing) {
    // A run with no collector to reach keeps what it logged, and stops without flushing.
    CollectorSettings offline = settings;
    {
        hw::test::LocalHttpServer gone;
        gone.Start();
        offline.url = gone.Url("/events");
    }  // nothing listens there any more
    {
        EventUploader first(offline, outboxDir, "analytics");
        for (const std::string& line : {EventLine("k0"), EventLine("k1"), EventLine("k2")})
            first.Enqueue(line);
    }
    // The process was killed in the middle of writing one more event.
    std::vector<fs::path> segments;
    for (const auto& e : fs::directory_iterator(outboxDir))
        if (e.path().extension() == ".jsonl") segments.push_back(e.path());
    ASSERT_EQ(segments.size(), 1u);
    std::ofstream(segments[0], std::ios::app) << R"({"id":"torn","event":"k)";

    EventUploader next(settings, outboxDir, "analytics");
    next.Enqueue(EventLine("k3"));
    ASSERT_TRUE(next.WaitUntilIdle(10s));
    EXPECT_EQ(collector.Accepted(), (std::vector<std::string>{"k0", "k1", "k2", "k3"}));
}

TEST_F(EventCollector, ABatchTheCollectorRefusesIsDroppedAndLaterEventsStillGo) {
    collector.FailNext(1, 400);
    Backlog(Names("r", 5));
    EventUploader uploader(settings, outboxDir, "analytics");
    ASSERT_TRUE(uploader.WaitUntilIdle(10s));
    EXPECT_EQ(collector.Accepted(), (std::vector<std::string>{"r3", "r4"}));
}

TEST_F(EventCollector, ShutdownDuringASlowExchangeDoesNotWaitForItsTimeout) {
    hw::test::LocalHttpServer slow;
    slow.http.Post("/events", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(3s);
        res.status = 200;
    });
    slow.Start();
    CollectorSettings s = settings;
    s.url = slow.Url("/events");
    s.timeoutMs = 60'000;
    Backlog({"s0"});
    const auto start = std::chrono::steady_clock::now();
    {
        EventUploader uploader(s, outboxDir, "analytics");
        std::this_thread::sleep_for(100ms);  // the post is in flight
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);
    EventOutbox after(outboxDir, s.outboxMaxBytes);
    EXPECT_FALSE(after.Empty()) << "an unacknowledged event stays for the next run";
}

TEST(EventOutbox, RefusesEventsBeyondItsLimitAndKeepsWhatItHas) {
    hw::test::ScopedTempDir tmp("hw-outbox");
    const std::string line = EventLine("x");
    EventOutbox outbox(tmp / "o", 3 * (line.size() + 1));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(outbox.Append(line));
    EXPECT_FALSE(outbox.Append(line));
    EventOutbox::Batch b = outbox.Next(10, 1 << 20);
    EXPECT_EQ(b.lines.size(), 3u);
    ASSERT_TRUE(outbox.Acknowledge(b.end));
    EXPECT_TRUE(outbox.Empty());
    EXPECT_TRUE(outbox.Append(line)) << "room again once the collector caught up";
}

TEST(EventLog, RotatesAtItsLimitAndEveryLineStaysWholeJson) {
    hw::test::ScopedTempDir tmp("hw-eventlog");
    const fs::path file = tmp / EventLog::kFileName;
    EventLog log(file, 1024);
    for (int i = 0; i < 40; ++i) {
        nlohmann::ordered_json r = EventLog::NewRecord("analytics");
        r["event"] = "event_" + std::to_string(i) + std::string(i == 38 ? "\xff\xfe" : "");
        log.Append(EventLog::Line(r));
    }
    const fs::path rotated = EventLog::RotatedPath(file);
    EXPECT_EQ(rotated.filename(), "analytics.1.jsonl");
    ASSERT_TRUE(fs::exists(rotated));
    EXPECT_LE(fs::file_size(file), 1024u);
    EXPECT_LE(fs::file_size(rotated), 1024u);
    // The newest events, oldest first, across the rotated and the current file.
    std::vector<std::string> names;
    for (const fs::path& p : {rotated, file}) {
        std::ifstream in(p);
        for (std::string l; std::getline(in, l);) {
            const nlohmann::json j = nlohmann::json::parse(l, nullptr, false);
            ASSERT_FALSE(j.is_discarded()) << l;
            names.push_back(j["event"]);
        }
    }
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "event_39");
    const int first = 40 - static_cast<int>(names.size());
    for (size_t i = 0; i < names.size(); ++i)  // the one with bytes that are not UTF-8 too
        EXPECT_TRUE(names[i].starts_with("event_" + std::to_string(first + static_cast<int>(i))))
            << names[i];
}
