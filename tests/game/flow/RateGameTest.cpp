// The rating prompt as shipped (the app object's rateGameUI): its cadence over days on a
// settable clock, the stars and the confirm button, what low and high ratings do, and the
// review flow's fall-back to the store page when the desktop's review service fails.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/StartupRig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/DeviceServices.h"
#include "engine/device/RecordingUrlOpener.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/data/GameManager.h"
#include "game/data/RetentionClock.h"
#include "game/flow/GamePlay.h"
#include "game/screens/IAReviewManager.h"
#include "game/screens/RateGame.h"
#include "game/startup/GameSetup.h"
#include "game/toolkit/Services.h"
#include "engine/runtime/RuntimeTestSupport.h"
#include "support/ScopedTempDir.h"

namespace {

// A local date `day` days after 1 January 2023 (day number `day`), at noon.
LocalDateTime Day(int day) {
    LocalDateTime t;
    t.year = 2023;
    t.month = 1;
    t.day = 1 + day;  // the clock rolls over out-of-range days
    t.hour = 12;
    return t;
}

struct PromptRun {
    int today = 400;
    /// Runs on frame 3 with the shipped prompt; later frames go to `after`.
    std::function<void(hw::Application&, RateGame&)> script;
    std::function<void(hw::Application&, int frame)> after;
    int frames = 10;
};

void RunPrompt(const PromptRun& r) {
    hw::test::ScopedTempDir tmp("hw-rate");
    hw::test::GiveConsentBefore(tmp.path());
    hw::Application app(hw::test::HeadlessGameOptions(tmp.path(), r.frames));
    InstallGame(app);
    const int today = r.today;
    RetentionClock::SetClock([today] { return Day(today); });
    app.SetBeforeFrame([&](hw::Application& a, int frame) {
        if (frame == 3) {
            GameManager* gm = GameManager::instance();
            ASSERT_NE(gm, nullptr);
            auto* prompt = dynamic_cast<RateGame*>(gm->rateGameUI.Get());
            ASSERT_NE(prompt, nullptr) << "the app object holds the shipped prompt";
            r.script(a, *prompt);
        } else if (frame > 3 && r.after) {
            r.after(a, frame);
        }
    });
    EXPECT_EQ(app.Run(), 0);
    RetentionClock::SetClock({});
    Services::Reset();
}

bool Shown(const hw::Handle<hw::GameObject>& h) { return h.Get() != nullptr && h->activeSelf(); }

// Checks until one opens the prompt; how many it took (0: none of `limit` did).
int ChecksUntilOpen(RateGame& r, int limit) {
    for (int i = 1; i <= limit; ++i)
        if (r.CheckRate()) return i;
    return 0;
}

TEST(RateGame, OpensOnTheEighthCheckOfARunOncePerDay) {
    PromptRun run;
    run.today = 400;
    run.script = [&](hw::Application&, RateGame& r) {
        EXPECT_EQ(ChecksUntilOpen(r, 20), 8) << "the 8th check of the run opens it";
        EXPECT_TRUE(r.gameObject().activeSelf());
        EXPECT_TRUE(Shown(r.ratePanel));
        EXPECT_FALSE(Shown(r.thanksPanel));
        EXPECT_EQ(Services::prefs->GetString(RateGame::kLastCheckKey), "400");
        r.gameObject().SetActive(false);
        EXPECT_EQ(ChecksUntilOpen(r, 30), 0) << "not again that day";
    };
    RunPrompt(run);
}

TEST(RateGame, TheNextDayTheFirstCheckOpensItAgainAndABadStoredDayCountsAsNever) {
    struct Case {
        const char* stored;
        int opensOnCheck;  // with today = 400
    };
    const Case cases[] = {
        {"399", 8},       // yesterday
        {"400", 0},       // today already
        {"9000", 0},      // a later day (the clock was set back)
        {"abc", 8},       // not a number
        {"12x", 8},       // trailing rubbish
        {" 5", 8},        // not plain decimal text
        {"99999999999999999999999", 8},  // out of range
        {"", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PromptRun run;
        run.script = [&](hw::Application&, RateGame& r) {
            Services::prefs->SetString(RateGame::kLastCheckKey, c.stored);
            EXPECT_EQ(ChecksUntilOpen(r, 20), c.opensOnCheck);
        };
        RunPrompt(run);
    }
}

TEST(RateGame, CadenceOverTwoDaysOnASettableClock) {
    hw::test::ScopedTempDir tmp("hw-rate");
    hw::test::GiveConsentBefore(tmp.path());
    hw::Application app(hw::test::HeadlessGameOptions(tmp.path(), 6));
    InstallGame(app);
    int today = 500;
    RetentionClock::SetClock([&today] { return Day(today); });
    std::vector<int> opened;  // the check numbers that opened it, over both days
    app.SetBeforeFrame([&](hw::Application&, int frame) {
        if (frame != 3) return;
        auto* r = dynamic_cast<RateGame*>(GameManager::instance()->rateGameUI.Get());
        ASSERT_NE(r, nullptr);
        for (int check = 1; check <= 12; ++check)
            if (r->CheckRate()) {
                opened.push_back(check);
                r->gameObject().SetActive(false);
            }
        today = 501;  // midnight passes within the run
        for (int check = 13; check <= 16; ++check)
            if (r->CheckRate()) {
                opened.push_back(check);
                r->gameObject().SetActive(false);
            }
    });
    EXPECT_EQ(app.Run(), 0);
    RetentionClock::SetClock({});
    Services::Reset();
    EXPECT_EQ(opened, (std::vector<int>{8, 13}));
}

TEST(RateGame, StarsAndTheConfirmButton) {
    PromptRun run;
    run.script = [&](hw::Application&, RateGame& r) {
        ASSERT_EQ(r.toggles.size(), 5u);
        ASSERT_EQ(ChecksUntilOpen(r, 8), 8);
        hw::Button* confirm = r.rateBtn.Get();
        ASSERT_NE(confirm, nullptr);
        std::vector<bool> lit;
        for (auto& t : r.toggles) lit.push_back(t->isOn);
        EXPECT_EQ(lit, (std::vector<bool>{true, true, true, true, false})) << "four stars lit";
        EXPECT_EQ(r.ratePoint(), 3);
        EXPECT_FALSE(confirm->IsInteractable()) << "disabled until a star is tapped";
        confirm->Press();
        EXPECT_TRUE(r.gameObject().activeSelf()) << "a disabled confirm does nothing";
        // A tap on the second star (through its authored binding) lights two stars.
        r.toggles[1]->SetIsOn(!r.toggles[1]->isOn);
        lit.clear();
        for (auto& t : r.toggles) lit.push_back(t->isOn);
        EXPECT_EQ(lit, (std::vector<bool>{true, true, false, false, false}));
        EXPECT_EQ(r.ratePoint(), 1);
        EXPECT_TRUE(confirm->IsInteractable());
    };
    RunPrompt(run);
}

TEST(RateGame, LowRatingsThankAndNeverReturnHighOnesOpenTheStorePage) {
    for (int point = 0; point < 5; ++point) {
        SCOPED_TRACE("stars: " + std::to_string(point + 1));
        const bool low = point < 3;
        bool thanked = false, hidden = false, storedRated = false, neverAgain = false;
        bool hidesWhenShown = false;
        std::vector<std::string> opened;
        PromptRun run;
        run.frames = 12;
        run.script = [&](hw::Application&, RateGame& r) {
            ASSERT_EQ(ChecksUntilOpen(r, 8), 8);
            r._Rate(point);
            r.rateBtn->Press();
            thanked = Shown(r.thanksPanel) && !Shown(r.ratePanel) && r.gameObject().activeSelf();
            hidden = !r.gameObject().activeSelf();
            storedRated = Services::prefs->GetInt(RateGame::kRatedKey, 0) == 1;
            // The next day, with the count well past 8.
            Services::prefs->SetString(RateGame::kLastCheckKey, "1");
            neverAgain = ChecksUntilOpen(r, 10) == 0;
            r.gameObject().SetActive(false);
            r.gameObject().SetActive(true);
            hidesWhenShown = !r.gameObject().activeSelf();
        };
        run.after = [&](hw::Application& a, int frame) {
            if (frame == run.frames - 1)
                opened = dynamic_cast<hw::RecordingUrlOpener&>(*a.device().urlOpener).opened();
        };
        RunPrompt(run);
        EXPECT_EQ(thanked, low);
        EXPECT_EQ(hidden, !low);
        EXPECT_EQ(storedRated, low);
        EXPECT_EQ(neverAgain, low);
        EXPECT_EQ(hidesWhenShown, low);
        // The desktop review service fails, so a high rating opens the store page.
        const std::vector<std::string> storePage = {
            "https://play.google.com/store/apps/details?id=com.homeward.game"};
        EXPECT_EQ(opened, low ? std::vector<std::string>{} : storePage);
    }
}

TEST(RateGame, TheStoreLinkPutsThePackageIdForEveryPlaceholderAndAnEmptyOneOpensNothing) {
    EXPECT_EQ(IAReviewManager::StoreLink("https://s.example/app?id={0}&r={0}", "a.b"),
              "https://s.example/app?id=a.b&r=a.b");
    EXPECT_EQ(IAReviewManager::StoreLink("https://s.example/{1}", "a.b"), "https://s.example/{1}");
    EXPECT_EQ(IAReviewManager::StoreLink("", "a.b"), "");

    std::vector<std::string> opened{"unset"};
    PromptRun run;
    run.frames = 10;
    run.script = [&](hw::Application&, RateGame&) {
        IAReviewManager* review = IAReviewManager::instance();
        ASSERT_NE(review, nullptr);
        review->AndroidRatingURI = "";
        review->RequestReview();
    };
    run.after = [&](hw::Application& a, int frame) {
        if (frame == run.frames - 1)
            opened = dynamic_cast<hw::RecordingUrlOpener&>(*a.device().urlOpener).opened();
    };
    RunPrompt(run);
    EXPECT_TRUE(opened.empty());
}

}  // namespace

namespace {

// The shipped prompt as a player sees it over the home screen on three phone screens: four
// stars lit, the fifth not, and the confirm button drawn disabled until a star is tapped. With HW_UI_SCREENSHOTS
// set, the pictures are kept there for a look.
TEST(RateGame, ThePromptReadsOnPhoneScreens) {
    struct Size {
        int w, h;
    };
    for (Size size : {Size{1080, 1920}, Size{1080, 2400}, Size{1440, 2560}}) {
        const std::string name = "rate_" + std::to_string(size.w) + "x" + std::to_string(size.h);
        SCOPED_TRACE(name);
        hw::test::ScopedTempDir tmp("hw-rate");
        hw::test::GiveConsentBefore(tmp.path());
        hw::ApplicationOptions o =
            hw::test::HeadlessGameOptions(tmp.path(), hw::test::kLoadingFrames + 40);
        o.screenWidth = size.w;
        o.screenHeight = size.h;
        o.screenshotPath = (tmp.path() / (name + ".png")).string();
        hw::Application app(o);
        InstallGame(app);
        RetentionClock::SetClock([] { return Day(300); });
        hw::test::GameSceneFrames since;
        app.SetBeforeFrame([&](hw::Application& a, int runFrame) {
            const int frame = since.Since(runFrame, GamePlay::instance() != nullptr);
            if (frame == 40) a.Quit();
            if (frame != 3) return;
            auto* r = dynamic_cast<RateGame*>(GameManager::instance()->rateGameUI.Get());
            ASSERT_NE(r, nullptr);
            ASSERT_EQ(ChecksUntilOpen(*r, 8), 8);
        });
        EXPECT_EQ(app.Run(), 0);
        RetentionClock::SetClock({});
        Services::Reset();
        auto png = hw::test::Png::Read(o.screenshotPath);
        ASSERT_TRUE(png.has_value());
        if (const char* keep = std::getenv("HW_UI_SCREENSHOTS"); keep != nullptr && *keep) {
            std::error_code ec;
            std::filesystem::create_directories(keep, ec);
            std::filesystem::copy_file(o.screenshotPath,
                                       std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
        // Canvas units to pixels: the canvas is 1080 units wide, origin at the centre, y up.
        const float s = static_cast<float>(size.w) / 1080;
        auto px = [&](float x, float y) {
            return png->At(static_cast<int>(size.w / 2.0f + x * s),
                           static_cast<int>(size.h / 2.0f - y * s));
        };
        EXPECT_TRUE(hw::test::Near(px(160, 10), {0xFF, 0xE2, 0x7A, 255}, 12)) << "4th star lit";
        EXPECT_TRUE(hw::test::Near(px(320, 10), {0xDC, 0xD1, 0xF7, 255}, 12)) << "5th star not";
        const hw::test::Rgba confirm = px(200, -300);
        EXPECT_FALSE(hw::test::Near(confirm, {0x3C, 0xC4, 0x6A, 255}, 12))
            << "the confirm button is drawn disabled: " << confirm.r << "," << confirm.g << ","
            << confirm.b;
    }
}

}  // namespace
