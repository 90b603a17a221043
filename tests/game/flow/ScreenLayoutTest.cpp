// The game's screens laid out on phones of three shapes: the shipped game scene runs headless,
// each screen is opened as a player would meet it and left to settle, and then every button of
// that screen must lie on the screen, clear of the ad banner's strip, be tall enough to hit, and
// not overlap another of the same screen. Set HW_SCREEN_SHOTS=DIR to keep a picture of each.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "game/data/GameManager.h"
#include "game/flow/GamePlay.h"
#include "game/screens/ClaimSkin.h"
#include "game/screens/RateGame.h"
#include "game/screens/ShopUI.h"
#include "game/screens/SlotMachine.h"
#include "game/startup/GameSetup.h"
#include "game/toolkit/Services.h"
#include "support/ScopedTempDir.h"
#include "support/StartupRig.h"

namespace {

namespace fs = std::filesystem;

struct Screen {
    int w, h;
};

// The banner strip's height in canvas units (the canvas is 1080 units wide).
constexpr float kBannerUnits = 150;
// The smallest button a thumb hits reliably, in canvas units (pixels at 1080 x 1920).
constexpr float kMinButtonUnits = 120;
// Frames counted from the game scene's first: the play button starts the level behind its
// half-second fade.
constexpr int kPlayFrame = 4;
constexpr int kLevelStartFrame = 45;
constexpr int kSettleFrames = 300;

struct Box {
    float x0, y0, x1, y1;  // screen pixels, y down
};

// The element's rect on the screen (its corners through the canvas, rotation ignored).
bool ScreenBox(const hw::RectTransform& rt, Box& out) {
    const hw::Rect r = rt.rect();
    hw::Vec2 a, b;
    if (!rt.LocalToScreenPoint({r.x, r.y}, a) || !rt.LocalToScreenPoint({r.x + r.w, r.y + r.h}, b))
        return false;
    out = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return true;
}

bool Overlap(const Box& a, const Box& b, float slack) {
    return a.x0 + slack < b.x1 && b.x0 + slack < a.x1 && a.y0 + slack < b.y1 &&
           b.y0 + slack < a.y1;
}

bool IsAncestor(const hw::GameObject& a, const hw::GameObject& b) {
    for (hw::Transform* t = b.transform().parent(); t != nullptr; t = t->parent())
        if (&t->gameObject() == &a) return true;
    return false;
}

// An opacity group on the object or above it hides it or lets touches through it.
bool FadedOut(const hw::GameObject& go) {
    for (const hw::Transform* t = &go.transform(); t != nullptr; t = t->parent())
        if (const hw::CanvasGroup* g = t->gameObject().GetComponent<hw::CanvasGroup>())
            if (g->alpha < 0.01f || !g->blocksRaycasts) return true;
    return false;
}

// What a screen shows once opened, as the player meets it.
struct State {
    const char* name;
    const char* root;  // the object whose buttons are checked
    // Opens the screen once the level has started; none: checked on the home screen.
    std::function<void(GamePlay&)> open;
    int settleFrames = kSettleFrames;  // from the opening to the check
    bool firstStart = false;           // checked on the loading scene, consent not yet given
    bool fromHome = false;             // opened from the home screen instead of over a level
};

std::vector<std::string> CheckButtons(hw::Engine& engine, const char* rootName, Screen s) {
    std::vector<std::string> faults;
    hw::GameObject* root = engine.Find(rootName);
    if (root == nullptr || !root->activeInHierarchy()) {
        faults.push_back(std::string(rootName) + " is not shown");
        return faults;
    }
    std::vector<hw::Selectable*> buttons;
    root->GetComponentsInChildren(buttons);
    struct Seen {
        hw::Selectable* button;
        Box box;
    };
    std::vector<Seen> seen;
    for (hw::Selectable* b : buttons) {
        // A slider that takes no input is a progress bar, not something to hit.
        if (dynamic_cast<hw::Slider*>(b) != nullptr && !b->interactable) continue;
        // Faded out by an opacity group above it (a list's cards beyond its window).
        if (FadedOut(b->gameObject())) continue;
        hw::RectTransform* rt = b->gameObject().GetComponent<hw::RectTransform>();
        hw::Canvas* canvas = rt != nullptr ? rt->canvas() : nullptr;
        Box box;
        if (rt == nullptr || canvas == nullptr || !ScreenBox(*rt, box)) continue;
        const float scale = canvas->scaleFactor();
        const std::string name = b->gameObject().name();
        if (box.x0 < -1 || box.y0 < -1 || box.x1 > s.w + 1 || box.y1 > s.h + 1)
            faults.push_back(name + " reaches off the screen");
        if (box.y1 > s.h - kBannerUnits * scale + 1)
            faults.push_back(name + " lies under the banner strip");
        if ((box.y1 - box.y0) / scale < kMinButtonUnits - 0.5f)
            faults.push_back(name + " is too short to hit (" +
                             std::to_string(static_cast<int>((box.y1 - box.y0) / scale)) +
                             " units)");
        for (const Seen& o : seen) {
            if (IsAncestor(o.button->gameObject(), b->gameObject()) ||
                IsAncestor(b->gameObject(), o.button->gameObject()))
                continue;
            if (Overlap(o.box, box, 2)) faults.push_back(name + " overlaps " + o.button->gameObject().name());
        }
        seen.push_back({b, box});
    }
    if (seen.empty()) faults.push_back(std::string(rootName) + " shows no button");
    return faults;
}

std::vector<State> States() {
    return {
        {"consent", "consent", nullptr, 120, true},
        {"home", "home", nullptr},
        {"shop", "shop",
         [](GamePlay& gp) {
             if (ShopUI* shop = gp.engine().FindObjectOfType<ShopUI>()) shop->_open();
         },
         kSettleFrames, false, true},
        {"slot machine", "slotMachine",
         [](GamePlay& gp) {
             gp.userData->currentCoin = 500;
             if (SlotMachineScreen* m = gp.slotMachine.Get()) m->Open();
         },
         kSettleFrames, false, true},
        {"rating prompt", "ratePanel",
         [](GamePlay&) {
             GameManager* gm = GameManager::instance();
             if (auto* rate = dynamic_cast<RateGame*>(gm->rateGameUI.Get())) {
                 rate->maxPlayCount = 1;
                 rate->CheckRate();
             }
         }},
        {"level", "gameUI", [](GamePlay&) {}},
        {"victory", "victoryPanel",
         [](GamePlay& gp) {
             gp.collectedCoin = 4;
             gp.victoryUI.Get()->SetDelay(false);
             gp.victoryUI.Get()->Open(true);
         }},
        // Mid-flight: the coins have left the badge for the counter (1.6 s after the opening).
        {"victory, coins flying", "victoryPanel",
         [](GamePlay& gp) {
             gp.collectedCoin = 4;
             gp.victoryUI.Get()->SetDelay(false);
             gp.victoryUI.Get()->Open(true);
         },
         110},
        {"lose", "losePanel", [](GamePlay& gp) { gp.loseUI.Get()->Open(true, 0); }},
        {"bonus offer", "bonus",
         [](GamePlay& gp) { gp.levelBonusUI.Get()->Show([] {}, [] {}); }},
        {"claim dialog", "claimSkin",
         [](GamePlay& gp) { ClaimSkin::OpenForVictoryBar(*gp.claimSkinUI.Get(), 1, [] {}); }},
    };
}

class ScreenLayout : public ::testing::TestWithParam<Screen> {};

TEST_P(ScreenLayout, EveryScreenFitsAndItsButtonsCanBeHit) {
    const Screen s = GetParam();
    const char* keep = std::getenv("HW_SCREEN_SHOTS");
    for (const State& state : States()) {
        SCOPED_TRACE(state.name);
        hw::test::ScopedTempDir dir("hw-layout");
        if (!state.firstStart) hw::test::GiveConsentBefore(dir / "data");
        hw::ApplicationOptions o;
        o.headless = true;
        o.fixedDt = true;
        const int checkFrame =
            (state.open && !state.fromHome ? kLevelStartFrame : kPlayFrame) + state.settleFrames;
        o.frames = hw::test::kLoadingFrames + checkFrame + 1;
        o.dataDir = dir / "data";
        o.screenWidth = s.w;
        o.screenHeight = s.h;
        o.rasterizeEveryFrame = false;
        std::ostringstream shot;
        std::string file = state.name;
        for (char& c : file)
            if (c == ' ' || c == ',') c = '_';
        shot << "screen_" << file << "_" << s.w << "x" << s.h << ".png";
        if (keep != nullptr && *keep) o.screenshotPath = (dir / shot.str()).string();
        // The shipped ad settings, but no app-open ad to cover the start.
        const fs::path settings = dir / "platform.json";
        std::ofstream(settings) << R"({"ads": {"appKey": "k"}, "appOpen": {"fillRate": 0}})";
        hw::Application app(o);
        GameInstallOptions install;
        install.platformSettings = settings;
        InstallGame(app, install);
        std::vector<std::string> faults;
        bool checked = false;
        hw::test::GameSceneFrames scene;
        app.SetBeforeFrame([&](hw::Application& a, int absolute) {
            GamePlay* gp = GamePlay::instance();
            if (state.firstStart) {
                if (absolute == checkFrame) {
                    faults = CheckButtons(a.engine(), state.root, s);
                    checked = true;
                }
                return;
            }
            const int frame = scene.Since(absolute, gp != nullptr);
            if (state.open && state.fromHome && frame == kPlayFrame) state.open(*gp);
            if (state.open && !state.fromHome && frame == kPlayFrame) {
                if (hw::GameObject* play = a.engine().Find("playBtn"))
                    play->GetComponent<hw::Button>()->Press();
            }
            if (state.open && !state.fromHome && frame == kLevelStartFrame && gp != nullptr)
                state.open(*gp);
            if (frame == checkFrame) {
                faults = CheckButtons(a.engine(), state.root, s);
                checked = true;
            }
        });
        ASSERT_EQ(app.Run(), 0);
        Services::Reset();
        EXPECT_TRUE(checked);
        for (const std::string& f : faults) ADD_FAILURE() << f;
        if (keep != nullptr && *keep) {
            std::error_code ec;
            fs::create_directories(keep, ec);
            fs::copy_file(dir / shot.str(), fs::path(keep) / shot.str(),
                          fs::copy_options::overwrite_existing, ec);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenLayout,
                         ::testing::Values(Screen{1080, 1920}, Screen{1080, 2400},
                                           Screen{1440, 2560}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });

}  // namespace
