// Once-per-site log lines: conditions that hold every frame must not flood the log, yet two
// different places hitting the same condition must each say so.

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace {

// Swaps spdlog's global default logger for one that keeps the last 64 lines in memory, and puts
// the previous one back afterwards so that other tests are unaffected. The sink is the locking
// variant because one test logs from several threads.
class LogOnceTest : public ::testing::Test {
  protected:
    LogOnceTest() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)) {
        previous_ = spdlog::default_logger();
        auto logger = std::make_shared<spdlog::logger>("capture", sink_);
        // Level and message only: a timestamp would make exact comparison impossible.
        logger->set_pattern("%l %v");
        spdlog::set_default_logger(logger);
    }
    ~LogOnceTest() override { spdlog::set_default_logger(previous_); }
    std::vector<std::string> Lines() {
        std::vector<std::string> lines = sink_->last_formatted();
        // The formatted lines end with a newline, which is cut off so that tests can compare plain
        // text.
        for (std::string& l : lines)
            if (!l.empty() && l.back() == '\n') l.pop_back();
        return lines;
    }

  private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

// A site is a place in the source, not a message text. Calls with 1, 2 and 3 all pass through this
// one, so just the first is logged.
void WarnAtSiteA(int n) {
    HW_WARN_ONCE("site A reached with {}", n);
}
void WarnAtSiteB(int n) {
    HW_WARN_ONCE("site B reached with {}", n);
}

TEST_F(LogOnceTest, EachSiteLogsItsFirstCallOnlyWithItsLevel) {
    for (int i = 1; i <= 3; ++i) WarnAtSiteA(i);
    WarnAtSiteB(7);
    WarnAtSiteB(8);
    for (int i = 0; i < 3; ++i) HW_ERROR_ONCE("broken {}", "device");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"warning site A reached with 1",
                                                 "warning site B reached with 7",
                                                 "error broken device"}));
}

TEST_F(LogOnceTest, LaterCallsDoNotEvaluateTheirArguments) {
    int evaluated = 0;
    auto count = [&] { return ++evaluated; };
    // Once the site has fired, count() must not be called again, so arguments with side effects
    // cannot be relied on.
    for (int i = 0; i < 4; ++i) HW_WARN_ONCE("counted {}", count());
    EXPECT_EQ(evaluated, 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"warning counted 1"});
}

TEST_F(LogOnceTest, ConcurrentFirstCallsLogOneLine) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 100; ++i) HW_WARN_ONCE("raced");
        });
    // Joining first makes sure all 800 calls are over before the lines are read.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(Lines(), std::vector<std::string>{"warning raced"});
}

}  // namespace
