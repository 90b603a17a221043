// The loading scene as a player meets it: the consent popup on the first start only, the
// answer kept and handed to the ad start-up, the progress bar's course on the fixed clock, and
// the consent text's links, which may open only web pages and only through the link opener.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/StartupRig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/DeviceServices.h"
#include "engine/device/RecordingUrlOpener.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/BridgeController.h"
#include "game/flow/GamePlay.h"
#include "game/startup/FakeLoad.h"
#include "game/startup/GameSetup.h"
#include "game/startup/PopupGDPR.h"
#include "game/toolkit/Services.h"
#include "platform/PlatformServices.h"
#include "platform/ads/DesktopAdMediation.h"
#include "support/ScopedTempDir.h"

namespace {

namespace fs = std::filesystem;

bool Active(hw::Engine& e, const char* name) {
    hw::GameObject* go = e.Find(name);
    return go != nullptr && go->activeInHierarchy();
}

void Press(hw::Engine& e, const char* name) {
    hw::GameObject* go = e.Find(name);
    ASSERT_NE(go, nullptr) << name;
    ASSERT_NE(go->GetComponent<hw::Button>(), nullptr) << name;
    go->GetComponent<hw::Button>()->Press();
}

FakeLoad* Loader(hw::Engine& e) {
    hw::GameObject* go = e.Find("loading");
    return go != nullptr ? go->GetComponent<FakeLoad>() : nullptr;
}

std::optional<bool> SdkConsent() {
    auto* s = hw::platform::PlatformServices::current();
    auto* ads = s != nullptr ? dynamic_cast<hw::platform::DesktopAdMediation*>(s->adMediation.get())
                             : nullptr;
    return ads != nullptr ? ads->consent() : std::nullopt;
}

// What one start saw of the loading scene.
struct Start {
    bool popupAtFirst = false;
    bool waitedForAnswer = false;  // nothing loaded and no ads started while the popup stood
    bool popupGone = false;
    bool gameScene = false;
    bool adsStarted = false;
    std::optional<bool> sdkConsent;
    int storedConsent = 0;
    /// Every value the bar took, with the game clock when it took it.
    std::vector<std::pair<float, float>> bar;
};

// Runs the game headless; `answer` names the popup button to press on frame 60 (or none).
Start RunStart(const fs::path& dir, const char* answer) {
    Start s;
    hw::Application app(hw::test::HeadlessGameOptions(dir, hw::test::kLoadingFrames + 70));
    InstallGame(app);
    app.SetBeforeFrame([&](hw::Application& a, int frame) {
        hw::Engine& e = a.engine();
        if (frame == 0)
            if (FakeLoad* load = Loader(e); load != nullptr && load->slider.Get() != nullptr)
                load->slider->onValueChanged.AddListener([&s, &e](float v) {
                    s.bar.emplace_back(e.clock().time(), v);
                });
        if (frame == 2) s.popupAtFirst = Active(e, "consent");
        if (frame == 59) {
            auto* bridge = VOLQ::BridgeController::instance();
            s.waitedForAnswer = Loader(e) != nullptr && !Loader(e)->loadStarted() &&
                                (bridge == nullptr || !bridge->initialized());
        }
        if (frame == 60 && answer != nullptr) Press(e, answer);
        if (frame == 62) s.popupGone = !Active(e, "consent");
        if (GamePlay::instance() != nullptr && !s.gameScene) {
            s.gameScene = true;
            auto* bridge = VOLQ::BridgeController::instance();
            s.adsStarted = bridge != nullptr && bridge->initialized();
            s.sdkConsent = SdkConsent();
            s.storedConsent = Services::prefs->GetInt(PopupGDPR::kConsentKey, 0);
        }
    });
    EXPECT_EQ(app.Run(), 0);
    Services::Reset();
    return s;
}

TEST(Startup, TheFirstStartAsksForConsentAndEitherAnswerLoadsTheGameWithAds) {
    struct Case {
        const char* button;
        int stored;
        bool consent;
    };
    for (const Case& c : {Case{"agreeBtn", 1, true}, Case{"noAgreeBtn", 2, false}}) {
        SCOPED_TRACE(c.button);
        hw::test::ScopedTempDir tmp("hw-startup");
        Start first = RunStart(tmp.path(), c.button);
        EXPECT_TRUE(first.popupAtFirst);
        EXPECT_TRUE(first.waitedForAnswer) << "the popup blocks the loading until answered";
        EXPECT_TRUE(first.popupGone);
        EXPECT_TRUE(first.gameScene) << "the game scene came after the answer";
        EXPECT_TRUE(first.adsStarted);
        EXPECT_EQ(first.storedConsent, c.stored);
        EXPECT_EQ(first.sdkConsent, std::optional<bool>(c.consent));

        // The answer is kept: the next start goes straight to the bar, with the same consent.
        Start second = RunStart(tmp.path(), nullptr);
        EXPECT_FALSE(second.popupAtFirst);
        EXPECT_TRUE(second.gameScene);
        EXPECT_EQ(second.sdkConsent, std::optional<bool>(c.consent));
        EXPECT_EQ(second.storedConsent, c.stored);
    }
}

TEST(Startup, TheBarFillsToItsFirstStopHoldsThenFollowsTheLoadAndNeverGoesBack) {
    hw::test::ScopedTempDir tmp("hw-startup");
    hw::test::GiveConsentBefore(tmp.path());
    Start s = RunStart(tmp.path(), nullptr);
    ASSERT_TRUE(s.gameScene);
    ASSERT_GT(s.bar.size(), 150u);
    for (size_t i = 1; i < s.bar.size(); ++i)
        ASSERT_GE(s.bar[i].second, s.bar[i - 1].second) << "went back at " << s.bar[i].first << " s";
    // The bar's value at a time of the game clock (the last change before it).
    auto at = [&](float seconds) {
        float v = 0;
        for (auto [t, value] : s.bar)
            if (t <= seconds) v = value;
        return v;
    };
    auto firstReaching = [&](float value) {
        for (auto [t, v] : s.bar)
            if (v >= value) return t;
        return -1.0f;
    };
    // 20 % a second to 50 % (2.5 s), standing still until 5.5 s, then the load from 55.
    EXPECT_NEAR(at(1.0f), 20, 0.5);
    EXPECT_NEAR(firstReaching(50), 2.5f, 0.02f);
    EXPECT_LT(at(5.45f), 51);
    EXPECT_EQ(at(5.45f), at(2.55f)) << "the bar stands still until 5.5 s";
    // (within a few frames: the wait ends on the frame after its time is up)
    EXPECT_NEAR(firstReaching(55), 5.5f, 0.07f);
    for (auto [t, v] : s.bar) {
        if (t > 2.55f && t < 5.45f) {
            EXPECT_LT(v, 51) << t;
        }
    }
    EXPECT_LE(s.bar.back().second, 100);
}

TEST(Startup, ConsentLinksOpenOnlyWebPages) {
    struct Case {
        const char* id;
        const char* opens;  // "" refused
    };
    const Case cases[] = {
        {"www.example.com/privacy", "https://www.example.com/privacy"},
        {"https://www.example.com/terms", "https://www.example.com/terms"},
        {"HTTP://www.example.com", "HTTP://www.example.com"},
        {"www.example.com:8080/p", "https://www.example.com:8080/p"},
        {"example.com/privacy", ""},  // no "www": a plain mark in the text
        {"javascript:alert('www')", ""},
        {"file:///www/etc/passwd", ""},
        {"intent://www.example.com#Intent;end", ""},
        {"mailto:www@example.com", ""},
        {"www.example.com/\nprivacy", ""},
        {"www.example.com/\x1b[2Jx", ""},
        {"www.example.com/a b", ""},
        {"-www.example.com --option", ""},
        {"//www.example.com", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PopupGDPR::LinkTarget(c.id), c.opens) << c.id;

    // Through the popup: a click on the link region opens the page with the link opener; one
    // on a refused id opens nothing.
    hw::test::ScopedTempDir tmp("hw-startup");
    std::vector<std::string> opened, openedBad;
    bool foundGood = false, foundBad = false;
    hw::Application app(hw::test::HeadlessGameOptions(tmp.path(), 6));
    InstallGame(app);
    app.SetBeforeFrame([&](hw::Application& a, int frame) {
        if (frame != 4) return;
        hw::GameObject* go = a.engine().Find("consent");
        ASSERT_NE(go, nullptr);
        PopupGDPR* popup = go->GetComponent<PopupGDPR>();
        ASSERT_NE(popup, nullptr);
        hw::Text* text = popup->text.Get();
        ASSERT_NE(text, nullptr);
        auto* links = dynamic_cast<hw::RecordingUrlOpener*>(a.device().urlOpener.get());
        ASSERT_NE(links, nullptr);
        auto clickFirstLink = [&](bool& found) {
            for (int y = 0; y < 1920 && !found; y += 6)
                for (int x = 0; x < 1080 && !found; x += 12) {
                    hw::Vec2 p{static_cast<float>(x), static_cast<float>(y)};
                    if (text->FindLinkAt(p).empty()) continue;
                    found = true;
                    hw::PointerEventData e;
                    e.position = p;
                    popup->OnPointerClick(e);
                }
        };
        clickFirstLink(foundGood);
        opened = links->opened();
        text->SetText("Read our <link=\"javascript:www.example.com\">Privacy Policy</link>.");
        clickFirstLink(foundBad);
        openedBad.assign(links->opened().begin() + static_cast<long>(opened.size()),
                         links->opened().end());
    });
    EXPECT_EQ(app.Run(), 0);
    Services::Reset();
    ASSERT_TRUE(foundGood) << "the shipped consent text has a link region";
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.example.com/privacy"});
    ASSERT_TRUE(foundBad);
    EXPECT_TRUE(openedBad.empty());
}

}  // namespace
