// The skin screens as shipped in the game scene: the home screen's shop and gift buttons, the
// shop for a fresh player and for one with many sets, the trial widget during play, the
// victory bar rising and full, the skin offer and the gift dialog, each driven the way a
// player gets there. With HW_SCREENSHOT_DIR set, each scene is also drawn at three phone
// sizes into that folder (named scene_WxH.png) to be looked at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/data/GameManager.h"
#include "game/data/records/UserData.h"
#include "game/flow/GamePlay.h"
#include "game/screens/ClaimSkin.h"
#include "game/screens/ScrollList.h"
#include "game/screens/ShopUI.h"
#include "game/screens/SkinOfferBtn.h"
#include "game/screens/SkinOfferUI.h"
#include "game/screens/SkinProcessUI.h"
#include "game/screens/SkinSetUI.h"
#include "game/screens/TrySkinSetController.h"
#include "game/screens/VictoryUI.h"
#include "game/startup/GameSetup.h"
#include "game/toolkit/Services.h"
#include "support/ScopedTempDir.h"
#include "support/StartupRig.h"

namespace {

namespace fs = std::filesystem;

// Frames the scene has been running; the first app-open ad of a run has closed by then.
constexpr int kSettled = 400;

// What a scene's callbacks get to work with, built anew for each frame from the running
// application. The accessors dereference handles without a check and cast to the concrete screen
// type, so the shipped scene must have each screen wired with exactly that type.
struct Ctx {
    hw::Application& app;
    GamePlay& gp;
    GameManager& gm;
    hw::GameObject* Find(const char* name) { return app.engine().Find(name); }
    // Calls the button directly, with no touch or raycast, so a covered or faded button would
    // still respond. The ASSERT lines leave only this function: the calling callback carries on
    // after a failure.
    void Press(const char* name) {
        hw::GameObject* go = Find(name);
        ASSERT_NE(go, nullptr) << name;
        ASSERT_NE(go->GetComponent<hw::Button>(), nullptr) << name;
        go->GetComponent<hw::Button>()->Press();
    }
    // Looks at active state along the whole parent chain, not at alpha, so a faded-out object
    // still counts as shown. A name that is not found counts as not shown, so a false result can
    // also come from a renamed object.
    bool Shown(const char* name) {
        hw::GameObject* go = Find(name);
        return go != nullptr && go->activeInHierarchy();
    }
    ShopUI& Shop() { return *static_cast<ShopUI*>(gp.shopUI.Get()); }
    SkinProcessUI& Bar() { return *Victory().skinProcessUI.Get(); }
    VictoryUI& Victory() { return *static_cast<VictoryUI*>(gp.victoryUI.Get()); }
    UserData& User() { return gm.userData(); }
};

// One scripted visit to the game scene. The tests fill it by position, so the order of the fields
// matters. Either callback may be empty.
struct SceneRun {
    std::string name;
    int frames;  // counted from the game scene's first frame
    // Called on every counted frame, the last one included, where it runs before check.
    std::function<void(Ctx&, int frame)> act;
    std::function<void(Ctx&)> check;  // just before the last frame
};

// Runs the whole game headless from startup in its own temporary data folder, so no record carries
// over between runs. The hook before each frame waits for the game scene, counts its frames, plays
// the script and quits after the check.
void Run(const SceneRun& s, int width, int height, const std::string& shot) {
    SCOPED_TRACE(s.name + " at " + std::to_string(width) + "x" + std::to_string(height));
    hw::test::ScopedTempDir tmp("hw-skinscene");
    hw::test::GiveConsentBefore(tmp.path());  // a returning player: no consent popup
    hw::ApplicationOptions o;
    o.headless = true;
    // A fixed time step makes a frame number stand for the same moment in every run, which the
    // scripts' frame counts rely on.
    o.fixedDt = true;
    // Only an upper limit: the hook normally quits long before. If the game scene does not come
    // up, the run ends here and the checked flag reports it.
    o.frames = 100000;
    o.dataDir = tmp.path();
    o.screenWidth = width;
    o.screenHeight = height;
    o.screenshotPath = shot;
    o.rasterizeEveryFrame = false;
    hw::Application app(o);
    InstallGame(app);
    int start = -1;
    bool checked = false;
    app.SetBeforeFrame([&](hw::Application& a, int frame) {
        GamePlay* gp = GamePlay::instance();
        GameManager* gm = GameManager::instance();
        // During startup one of the two singletons may not exist yet; those frames are not
        // counted.
        if (gp == nullptr || gm == nullptr) return;
        // The first frame with both singletons present becomes frame 0, so the length of the
        // startup does not shift the scripts.
        if (start < 0) start = frame;
        Ctx c{a, *gp, *gm};
        const int f = frame - start;
        if (s.act) s.act(c, f);
        // With 420 frames the check runs at f = 419. Quit is called from the same hook.
        if (f == s.frames - 1) {
            if (s.check) s.check(c);
            checked = true;
            a.Quit();
        }
    });
    EXPECT_EQ(app.Run(), 0);
    // Services is static and outlasts this application, so it is cleared before the next Run in
    // the same process starts another one.
    Services::Reset();
    // Without this a run that ended early would pass, since none of its checks would have been
    // made.
    EXPECT_TRUE(checked) << "the game scene never ran " << s.frames << " frames";
}

void RunEverywhere(const SceneRun& s) {
    const char* dir = std::getenv("HW_SCREENSHOT_DIR");
    // An unset and an empty variable both mean one run at a single size without a picture.
    if (dir == nullptr || *dir == 0) {
        Run(s, 1080, 1920, "");
        return;
    }
    // The first pair spells out the type and the other two take theirs from it. The checks are
    // repeated at each size, so they must not depend on the screen's height.
    for (auto [w, h] : {std::pair{1080, 1920}, {1080, 2400}, {1440, 2560}})
        Run(s, w, h,
            (fs::path(dir) / (s.name + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png"))
                .string());
}

TEST(SkinScreensScene, HomeHasTheShopAndGiftButtons) {
    // No script is needed: the check simply looks at the home screen at frame 419.
    RunEverywhere({"home", kSettled + 20, nullptr, [](Ctx& c) {
                       EXPECT_TRUE(c.Shown("shopBtn"));
                       EXPECT_TRUE(c.Shown("giftBtn")) << "a fresh player does not own the gift";
                       EXPECT_FALSE(c.Shown("shopBtnDot"));
                   }});
}

TEST(SkinScreensScene, ShopOfAFreshPlayer) {
    RunEverywhere({"shop_fresh", kSettled + 40,
                   [](Ctx& c, int f) {
                       if (f == kSettled) c.Press("shopBtn");
                   },
                   [](Ctx& c) {
                       EXPECT_TRUE(c.Shown("shopPanel"));
                       int shown = 0;
                       for (const auto& h : c.Shop().skinSetUIs)
                           if (h.Get()->gameObject().activeSelf()) ++shown;
                       EXPECT_EQ(shown, 6) << "sets 0 to 5";
                       EXPECT_TRUE(c.Shown("set00_worn"));
                       EXPECT_TRUE(c.Shown("set01_buy"));
                   }});
}

TEST(SkinScreensScene, ShopWithSetsBoughtScrolls) {
    RunEverywhere({"shop_bought", kSettled + 60,
                   [](Ctx& c, int f) {
                       if (f == 5) {
                           // Together with sets 0 to 5, which a fresh player already sees, this
                           // makes all 15 entries visible.
                           for (int id = 6; id <= 14; ++id) c.User().UnlockSkinSet(id, true);
                           for (int id : {1, 3, 7}) c.User().BuySkinSet(id);
                           c.User().UseSkinSet(7);
                           // Two videos are stored for set 8, which is not bought; the shipped
                           // price of 4 turns that into the "2/4" checked below.
                           Services::prefs->SetInt("skinset_videowatched_8", 2);
                           c.Shop().JustUpdateASkinSet();
                       }
                       // The dot has to be looked at before the shop opens, because opening clears
                       // it.
                       if (f == kSettled - 10) {
                           EXPECT_TRUE(c.Shown("shopBtnDot"));
                       }
                       if (f == kSettled) c.Press("shopBtn");
                       if (f == kSettled + 40) {
                           // A drag up the list (as the finger moves it) reveals the later
                           // rows; let go, it rests on a row.
                           ScrollList& list = *c.Find("shopList")->GetComponent<ScrollList>();
                           // Sets the offset directly in place of a finger. Rows are 540 + 28 =
                           // 568 apart, so 700 lies 132 past row 1 and 436 short of row 2 at 1136,
                           // and Snap goes back to 568.
                           list.offset = 700;
                           list.Layout();
                           list.Snap();
                           EXPECT_FLOAT_EQ(list.offset, 540 + 28);
                       }
                   },
                   [](Ctx& c) {
                       ScrollList& list = *c.Find("shopList")->GetComponent<ScrollList>();
                       EXPECT_GT(list.MaxOffset(), 0.0f) << "15 entries do not fit";
                       EXPECT_FALSE(c.Shown("shopBtnDot")) << "opening the shop clears the dot";
                       EXPECT_TRUE(c.Shown("set07_worn"));
                       EXPECT_TRUE(c.Shown("set01_use"));
                       EXPECT_EQ(c.Find("set08_count")->GetComponent<hw::Text>()->text, "2/4");
                       // The first row has left the window: faded out and untappable.
                       auto* g = c.Find("set00")->GetComponent<hw::CanvasGroup>();
                       ASSERT_NE(g, nullptr);
                       // At an offset of 568 exactly one row has scrolled past the top, and set 0
                       // is in it.
                       EXPECT_LT(g->alpha, 0.01f);
                       EXPECT_FALSE(g->blocksRaycasts);
                   }});
}

TEST(SkinScreensScene, TrialWidgetDuringPlay) {
    RunEverywhere({"trial", kSettled + 80,
                   [](Ctx& c, int f) {
                       // The record reads: no current trial, set 7 next, 2 levels counted. It is
                       // written early, well before the widget comes into view.
                       if (f == 5)
                           c.User().SetTrySkinSet(
                               std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{-1, 7, 2}));
                       if (f == kSettled) {
                           // The widget is told apart by alpha because Shown would not notice a
                           // fade.
                           EXPECT_LT(c.Find("trySkin")->GetComponent<hw::CanvasGroup>()->alpha, 0.01f)
                               << "out of sight at home";
                           c.Press("playBtn");
                       }
                   },
                   [](Ctx& c) {
                       EXPECT_TRUE(c.Shown("trySkin"));
                       EXPECT_FLOAT_EQ(c.Find("trySkin")->GetComponent<hw::CanvasGroup>()->alpha, 1);
                       // The dots are numbered from 0, so a count of 2 lights dots 0 and 1 and
                       // leaves dot 2 off.
                       EXPECT_TRUE(c.Shown("trialDot1"));
                       EXPECT_FALSE(c.Shown("trialDot2"));
                       EXPECT_TRUE(c.Shown("trialNext"));
                   }});
}

TEST(SkinScreensScene, TrialStartsAfterItsLevels) {
    // The 4th finished level's step: the next set becomes the trial skin with a burst.
    const int step = kSettled + 80;
    // The check falls 71 frames after the step, which gives the change of previews time to play.
    RunEverywhere({"trial_start", step + 72,
                   [step](Ctx& c, int f) {
                       if (f == 5)
                           c.User().SetTrySkinSet(
                               std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{-1, 7, 3}));
                       if (f == kSettled) c.Press("playBtn");
                       if (f == step) {
                           // The script stands in for a won level: the finish is recorded first,
                           // then the widget makes its step. The count goes from 3 to 4, so set 7
                           // becomes the current trial, 8 comes next and the count returns to 0.
                           c.User().FinishCurrentLevel();
                           c.gp.trySkinSetController.Get()->Check([] {});
                       }
                   },
                   [](Ctx& c) {
                       EXPECT_EQ(*c.User().trySkinSetData, (std::vector<int32_t>{7, 8, 0}));
                       EXPECT_TRUE(c.Shown("trialBurst"));
                       EXPECT_GT(c.Find("trialNext")->transform().localScale().x, 0.5f)
                           << "the next preview has grown";
                   }});
}

// Opens the victory screen over the first level with the bar at `points` of 10 on set 2.
SceneRun VictoryScene(const std::string& name, int points, int afterOpen,
                      std::function<void(Ctx&)> check) {
    // Opens 60 frames after the play button is pressed, so afterOpen counts from the moment the
    // victory screen opens. The check comes one frame earlier than that number: 60 means 59 frames
    // after opening.
    const int open = kSettled + 60;
    return {name, open + afterOpen,
            [points, open](Ctx& c, int f) {
                if (f == 5)
                    c.User().SetVictorySkinSet(
                        std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{2, points}));
                if (f == kSettled) c.Press("playBtn");
                if (f == open) {
                    // Must come before Open, so that the screen opens without its delay and the
                    // frame counts hold.
                    c.Victory().SetDelay(false);
                    c.Victory().Open(true);
                }
            },
            std::move(check)};
}

TEST(SkinScreensScene, VictoryBarMidRise) {
    // A win adds one point, so 4 points climb from 40% towards 50%. After 59 frames the bar is
    // about halfway, and the three accepted texts leave a percent of slack on either side.
    RunEverywhere(VictoryScene("victory_mid", 4, 60, [](Ctx& c) {
        const std::string p = c.Find("skinBarPercent")->GetComponent<hw::Text>()->text;
        EXPECT_TRUE(p == "44%" || p == "45%" || p == "46%") << p;
        EXPECT_TRUE(c.Bar().playing());
    }));
}

TEST(SkinScreensScene, VictoryBarFullThenTheClaim) {
    // Nine points and the one just won make 10, a full bar. At 74 frames after opening it has
    // reached 100%, but the claim dialog is still to come.
    RunEverywhere(VictoryScene("victory_full", 9, 75, [](Ctx& c) {
        EXPECT_EQ(c.Find("skinBarPercent")->GetComponent<hw::Text>()->text, "100%");
        EXPECT_FALSE(c.Shown("claimSkin")) << "the dialog waits a second";
    }));
    // The same start watched for longer: 159 frames after opening the dialog is up, and its
    // placement ends in the id of the set on the bar.
    RunEverywhere(VictoryScene("victory_claim", 9, 160, [](Ctx& c) {
        EXPECT_TRUE(c.Shown("claimSkin"));
        EXPECT_EQ(static_cast<ClaimSkin*>(c.gp.claimSkinUI.Get())->placement, "UnlockEndGameSS2");
    }));
}

TEST(SkinScreensScene, SkinOfferAtALevelStart) {
    RunEverywhere({"offer", kSettled + 100,
                   [](Ctx& c, int f) {
                       if (f == kSettled) c.Press("playBtn");
                       if (f == kSettled + 60) {
                           auto& offer = *static_cast<SkinOfferUI*>(c.gp.skinOfferUI.Get());
                           // Written after the level has begun, so whatever that start added to
                           // the count is replaced and the direct Check below is the due one.
                           offer.checkCount = GamePlay::Data(&c.gp).skinOfferSpace - 1;
                           EXPECT_TRUE(offer.Check());
                       }
                   },
                   [](Ctx& c) {
                       EXPECT_TRUE(c.Shown("skinOffer"));
                       auto& offer = *static_cast<SkinOfferUI*>(c.gp.skinOfferUI.Get());
                       for (const auto& b : offer.offerBtns) {
                           // Set 0 is owned from the start and cannot be offered, so 1 is the
                           // lowest possible id; an unfilled button would fail here too.
                           EXPECT_GE(b.Get()->skinSetId, 1);
                           EXPECT_FALSE(c.User().boughtSkinSetIds.Contains(b.Get()->skinSetId));
                       }
                   }});
}

TEST(SkinScreensScene, StarterGiftDialog) {
    RunEverywhere({"gift", kSettled + 40,
                   [](Ctx& c, int f) {
                       if (f == kSettled) c.Press("giftBtn");
                   },
                   [](Ctx& c) {
                       EXPECT_TRUE(c.Shown("claimSkin"));
                       // The victory bar opens the same dialog object, so being shown is not
                       // enough: this flag tells that it was opened as the gift.
                       EXPECT_TRUE(static_cast<ClaimSkin*>(c.gp.claimSkinUI.Get())->isStarterPack);
                   }});
}

}  // namespace
