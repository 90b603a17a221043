// The pet-mode screens and the slot machine in the shipped game scene, played by pointer as a
// player would: into pet mode from the home screen's button, past the pet-skin offer, through
// a pet level to its win; the invitation popup's way in; and, with pet mode still locked, the
// warning and the slot machine opened from its home button, spun for coins and paid out. Set HW_PET_SCREENSHOTS=DIR to keep pictures of each screen at three phone sizes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/GameManager.h"
#include "game/data/records/PetModData.h"
#include "game/data/records/SaveLoadSystem.h"
#include "game/data/records/UserData.h"
#include "game/flow/GamePlay.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/StartStation.h"
#include "game/gameplay/TargetStation.h"
#include "game/screens/ChooseSkinPetModUI.h"
#include "game/screens/PetModBtn.h"
#include "game/screens/SlotMachine.h"
#include "game/startup/GameSetup.h"
#include "game/toolkit/Services.h"
#include "support/ScopedTempDir.h"
#include "support/StartupRig.h"

namespace {

namespace fs = std::filesystem;
using hw::Input;
using hw::Vec2;

// A screen size in pixels, used for the application's screen and in the picture names.
struct Size {
    int w, h;
};

// The screen point of the middle of a UI element, found by its name.
bool CentreOf(hw::Engine& e, const char* name, Vec2& out) {
    // The search finds active objects only, so a hidden element gives false here, just as one
    // without a RectTransform does. Callers assert on the result before they tap, because the
    // point is not set on that path.
    hw::GameObject* go = e.Find(name);
    hw::RectTransform* rt = go != nullptr ? go->GetComponent<hw::RectTransform>() : nullptr;
    if (rt == nullptr) return false;
    // The rectangle is in the element's own space and its corner need not be at zero, so the
    // middle is taken from x and y: x = -50 with w = 100 gives 0.
    const hw::Rect r = rt->rect();
    return rt->LocalToScreenPoint({r.x + r.w * 0.5f, r.y + r.h * 0.5f}, out);
}

// Reads the lock object's own active flag. A missing button or lock also counts as "not shown";
// the tests that use this go on to find the same button by name for a tap, and that step fails if
// it is absent.
bool LockShown(hw::Engine& e) {
    hw::GameObject* btn = e.Find("petModBtn");
    PetModBtn* b = btn != nullptr ? btn->GetComponent<PetModBtn>() : nullptr;
    return b != nullptr && b->lockObj.Get() != nullptr && b->lockObj.Get()->activeSelf();
}

// Projects through the main camera and drops the depth; with no main camera the result is the
// origin.
Vec2 ScreenOf(hw::Vec3 world) {
    hw::Camera* cam = hw::Camera::main();
    const hw::Vec3 s = cam != nullptr ? cam->WorldToScreenPoint(world) : hw::Vec3{};
    return {s.x, s.y};
}

// A scripted finger: taps and strokes queued as per-frame samples.
struct Finger {
    // One entry is one frame's input. Entries stay in the list once played; `next` marks the first
    // one still to run.
    std::vector<std::function<void()>> frames;
    size_t next = 0;
    // Press and release go in separate entries, so a tap spans two frames.
    void Tap(Vec2 p) {
        frames.push_back([p] { Input::FeedPress(p); });
        frames.push_back([p] { Input::FeedRelease(p); });
    }
    // Takes steps + 2 frames: the press, the moves and the release. With 60 steps that is 62
    // frames, the first move 1/60 of the way along and the last exactly on `to`, so the release
    // happens where the finger already is.
    void Stroke(Vec2 from, Vec2 to, int steps) {
        frames.push_back([from] { Input::FeedPress(from); });
        for (int i = 1; i <= steps; ++i) {
            const float t = float(i) / float(steps);
            const Vec2 p{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
            frames.push_back([p] { Input::FeedMove(p); });
        }
        frames.push_back([to] { Input::FeedRelease(to); });
    }
    bool busy() const { return next < frames.size(); }
    // Opens a new input frame even when nothing is queued, then feeds at most one sample, so
    // samples queued together still arrive one per frame and in order.
    void Step() {
        Input::BeginFrame();
        if (busy()) frames[next++]();
    }
};

// The game headless at one size with a record written beforehand; `script` runs every frame
// with the frame number and the finger.
struct SceneRun {
    Size size{1080, 1920};
    // Counted from the game scene's first frame; Run adds the loading frames. It is an upper
    // limit, since a script may quit earlier.
    int frames = 600;
    // Saved as the player's current level before the start. The tests rely on 10 having pet mode
    // open and 3 having it locked.
    int32_t level = 10;
    int32_t coins = 0;
    std::string shotPrefix;
    std::function<void(hw::Application&, int, Finger&)> script;
    // Runs once GamePlay exists and its lists are filled, so a test can attach hooks or change
    // screens before its script starts.
    std::function<void(GamePlay&)> onCreated;

    // Writes the player's record and the consent first, because the game is to find them at
    // start-up, then builds and runs the application. Returns the application's exit status.
    int Run(const fs::path& dir) {
        const fs::path data = dir / "data";
        fs::create_directories(data);
        UserData user;
        user.currentLevelId = level;
        user.currentCoin = coins;
        SaveLoadSystem(data.string()).Save(user, "user_data");
        hw::test::GiveConsentBefore(data);  // a returning player: no consent popup
        hw::ApplicationOptions o;
        o.headless = true;
        o.fixedDt = true;
        o.frames = hw::test::kLoadingFrames + frames;
        o.dataDir = data;
        o.screenWidth = size.w;
        o.screenHeight = size.h;
        // Drawing every frame is asked for only when pictures are wanted.
        o.rasterizeEveryFrame = Shots() != nullptr;
        hw::Application app(o);
        GameInstallOptions install;
        install.ads = false;
        InstallGame(app, install);
        // Read after InstallGame, so the hook in place by then is kept and called first by the
        // wrapper below.
        const auto fillLists = GamePlay::onCreated;
        GamePlay::onCreated = [&](GamePlay& gp) {
            fillLists(gp);
            // Assigned after fillLists so that it replaces whatever pet levels that hook put
            // there; the pet level played is then a known one.
            gp.levelPetModPrefabs = LoadLevelFiles(
                app.loader(), {fs::path(HW_TEST_DIR) / "game/flow/levels/one_crowd.json"});
            if (onCreated) onCreated(gp);
        };
        Finger finger;
        hw::test::GameSceneFrames scene;  // the script counts from the game scene's first frame
        app.SetBeforeFrame([&](hw::Application& a, int absolute) {
            // The finger moves before the script runs, so a tap queued by the script in frame 8 is
            // pressed in frame 9 and released in frame 10.
            finger.Step();
            const int frame = scene.Since(absolute, GamePlay::instance() != nullptr);
            // Frames before the game scene are negative and skipped. The scripts depend on this,
            // as they dereference GamePlay::instance() unchecked.
            if (frame >= 0) script(a, frame, finger);
        });
        const int status = app.Run();
        // The wrapper captures locals of this call by reference, so it must be gone before Run
        // returns.
        GamePlay::onCreated = nullptr;
        // Services and input are shared by the whole process, and a test may call Run once per
        // screen size, so both are cleared for the next run.
        Services::Reset();
        Input::Reset();
        return status;
    }
    // An empty variable counts as unset, so null is the one sign that no pictures are wanted.
    static const char* Shots() {
        const char* d = std::getenv("HW_PET_SCREENSHOTS");
        return d != nullptr && *d ? d : nullptr;
    }
    // Does nothing unless a directory is set. The size goes into the name, as in
    // home_unlocked_1080x1920.png, so runs at different sizes do not overwrite each other.
    void Shot(hw::Application& a, const std::string& what) const {
        const char* d = Shots();
        if (d == nullptr) return;
        fs::create_directories(d);
        a.renderSystem().RequestScreenshot((fs::path(d) / (what + "_" + std::to_string(size.w) +
                                                           "x" + std::to_string(size.h) + ".png"))
                                               .string());
    }
};

// A plain run plays one size; asking for pictures plays all three.
std::vector<Size> Sizes() {
    if (SceneRun::Shots() == nullptr) return {{1080, 1920}};
    return {{1080, 1920}, {1080, 2400}, {1440, 2560}};
}

// The script is a chain of phases: tap the pet button, wait for the offer, close it, draw the
// path, wait for the verdict. A step that never comes leaves `phase` where it stopped, and the
// last message prints it. An ASSERT inside the script ends only that frame's call, but the failure
// is still recorded.
TEST(PetModeScene, EnteredFromTheHomeButtonByPointerAndAPetLevelWon) {
    for (const Size size : Sizes()) {
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
        // A new directory for each size keeps one run's progress out of the next.
        hw::test::ScopedTempDir tmp("hw-petscene");
        SceneRun run;
        run.size = size;
        run.frames = 900;
        // The first pet start is the one that considers the pet-skin offer.
        int verdicts = 0;
        bool judgedWin = false;
        run.onCreated = [&](GamePlay& gp) {
            // Verdicts are counted as well as stored, so that a level judged twice fails the test.
            gp.onJudged = [&](bool win) {
                ++verdicts;
                judgedWin = win;
            };
            if (auto* c = dynamic_cast<ChooseSkinPetModUI*>(gp.chooseSkinPetModUI.Get()))
                c->checkCount = 6;
        };
        int phase = 0, offerFrame = -1, levelFrame = -1;
        // Keeps hold of the chooser after it is hidden, when a search by name no longer finds it;
        // phase 3 needs that to see it close.
        hw::Handle<hw::GameObject> chooserGo;
        bool unlocked = false, offered = false, won = false;
        run.script = [&](hw::Application& a, int frame, Finger& finger) {
            GamePlay& gp = *GamePlay::instance();
            hw::Engine& e = a.engine();
            Vec2 p;
            if (phase == 0 && frame == 6) {
                unlocked = !LockShown(e);
                run.Shot(a, "home_unlocked");
            }
            if (phase == 0 && frame == 8) {
                ASSERT_TRUE(CentreOf(e, "petModBtn", p));
                finger.Tap(p);
                phase = 1;
            }
            // Looked up while shown (a search finds active objects only).
            if (hw::GameObject* found = e.Find("choosePetSkin")) chooserGo = found->handle();
            hw::GameObject* chooser = chooserGo.Get();
            if (phase == 1 && chooser != nullptr && chooser->activeInHierarchy()) {
                offered = gp.currentMod == EMod::pet_mod && gp.playingLevel.Get() != nullptr;
                offerFrame = frame;
                phase = 2;
            }
            // The button's centre is measured once and tapped over the next two frames, so it has
            // to be at rest by then; the offer gets 50 frames, about 0.8 s, first.
            if (phase == 2 && frame == offerFrame + 50) {
                run.Shot(a, "pet_skin_chooser");
                ASSERT_TRUE(CentreOf(e, "choosePetClose", p));
                finger.Tap(p);
                phase = 3;
            }
            if (phase == 3 && chooser != nullptr && !chooser->activeInHierarchy()) {
                levelFrame = frame;
                phase = 4;
            }
            if (phase == 4 && frame == levelFrame + 30) {
                Level* level = gp.playingLevel.Get();
                ASSERT_NE(level, nullptr);
                const hw::Vec3 from = level->startStations[0].Get()->transform().position();
                const hw::Vec3 to = level->targetStations[0].Get()->transform().position();
                // Both stations are projected once, here. The stroke replays those screen points
                // for 62 frames and would not follow a camera that moved meanwhile.
                finger.Stroke(ScreenOf(from), ScreenOf(to), 60);
                phase = 5;
            }
            if (phase == 5 && verdicts > 0) {
                // Besides the verdict, the pet record itself must have reached level id 1.
                won = gp.petmodData != nullptr && gp.petmodData->currentLevelId == 1;
                phase = 6;
                a.Quit();
            }
        };
        ASSERT_EQ(run.Run(tmp.path()), 0);
        EXPECT_TRUE(unlocked) << "level 10 opens pet mode";
        EXPECT_TRUE(offered) << "the pet button entered pet mode and started its level";
        EXPECT_EQ(verdicts, 1);
        EXPECT_TRUE(judgedWin);
        EXPECT_TRUE(won) << "the pet level was won (phase " << phase << ")";
    }
}

// Starts a normal level from the home screen at level 10, waits for the invitation, and accepts it
// with the popup's own button.
TEST(PetModeScene, ThePopupInvitesOnceAndItsButtonEntersPetMode) {
    for (const Size size : Sizes()) {
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
        hw::test::ScopedTempDir tmp("hw-petpopup");
        SceneRun run;
        run.size = size;
        run.frames = 300;
        int phase = 0, shownAt = -1;
        hw::Handle<hw::GameObject> popupGo;
        bool popup = false, pets = false;
        run.script = [&](hw::Application& a, int frame, Finger& finger) {
            GamePlay& gp = *GamePlay::instance();
            hw::Engine& e = a.engine();
            Vec2 p;
            if (phase == 0 && frame == 5) {
                ASSERT_TRUE(CentreOf(e, "playBtn", p));
                finger.Tap(p);
                phase = 1;
            }
            if (hw::GameObject* found = e.Find("petModPopup")) popupGo = found->handle();
            hw::GameObject* go = popupGo.Get();
            if (phase == 1 && go != nullptr && go->activeInHierarchy()) {
                // The popup must appear while the game is still in normal mode; only its button
                // may change that.
                popup = gp.currentMod == EMod::normal_mod;
                shownAt = frame;
                phase = 2;
            }
            if (phase == 2 && frame == shownAt + 40) {
                run.Shot(a, "pet_mode_popup");
                ASSERT_TRUE(CentreOf(e, "petPopupPlay", p));
                finger.Tap(p);
                phase = 3;
            }
            if (phase == 3 && frame == shownAt + 120) {
                // Checked 80 frames after the tap was queued. A popup object that is hidden and
                // one that no longer exists both count as closed.
                pets = gp.currentMod == EMod::pet_mod && gp.playingLevel.Get() != nullptr &&
                       (go == nullptr || !go->activeInHierarchy());
                a.Quit();
            }
        };
        ASSERT_EQ(run.Run(tmp.path()), 0);
        EXPECT_TRUE(popup);
        EXPECT_TRUE(pets);
    }
}

// First presses the locked pet button and expects only a warning, then opens the slot machine,
// spins once and waits for the prize. The balance is compared at each stage rather than the reels'
// result, so the test does not depend on which prize comes up.
TEST(SlotMachineScene, OpenedFromHomeSpunForCoinsAndPaidOut) {
    for (const Size size : Sizes()) {
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
        hw::test::ScopedTempDir tmp("hw-slotscene");
        SceneRun run;
        run.size = size;
        run.frames = 1500;
        run.level = 3;  // the pet button is locked at this level
        run.coins = 1000;
        int phase = 0, openedAt = -1, spunAt = -1;
        int32_t balance = 0;
        bool locked = false, warned = false, opened = false, paid = false, prize = false;
        run.script = [&](hw::Application& a, int frame, Finger& finger) {
            GamePlay& gp = *GamePlay::instance();
            hw::Engine& e = a.engine();
            auto* machine = dynamic_cast<SlotMachine*>(gp.slotMachine.Get());
            ASSERT_NE(machine, nullptr);
            Vec2 p;
            if (phase == 0 && frame == 6) {
                locked = LockShown(e);
                run.Shot(a, "home_locked");
            }
            if (phase == 0 && frame == 8) {
                ASSERT_TRUE(CentreOf(e, "petModBtn", p));
                // The phase stays at 0 because this press must lead nowhere; the warning is looked
                // for at frame 20, ten frames after the release.
                finger.Tap(p);
            }
            if (phase == 0 && frame == 20) {
                hw::GameObject* warning = e.Find("petModWarning");
                hw::GameObject* text = e.Find("petModWarningLevel");
                hw::Text* level = text != nullptr ? text->GetComponent<hw::Text>() : nullptr;
                // The search finds active objects only, so a warning that is found is one on show.
                // The label must read 10, and the mode must not have changed.
                warned = warning != nullptr && level != nullptr && level->text == "10" &&
                         gp.currentMod == EMod::normal_mod;
                run.Shot(a, "home_locked_warning");
            }
            if (phase == 0 && frame == 22) {
                ASSERT_TRUE(CentreOf(e, "openSlotBtn", p));
                finger.Tap(p);
                phase = 1;
            }
            if (phase == 1 && machine->gameObject().activeInHierarchy()) {
                opened = true;
                openedAt = frame;
                // Taken when the machine opens, so the later checks compare against what the
                // player really had at that point.
                balance = gp.userData->currentCoin;
                phase = 2;
            }
            if (phase == 2 && frame == openedAt + 40) {
                run.Shot(a, "slot_machine_dealt");
                ASSERT_TRUE(CentreOf(e, "smSpin", p));
                finger.Tap(p);
                phase = 3;
            }
            if (phase == 3 && machine->isPlaying) {
                // Read in the first frame the machine reports playing: the price of 200 must
                // already be gone, so a balance of 1000 reads 800.
                paid = gp.userData->currentCoin == balance - 200;
                spunAt = frame;
                phase = 4;
            }
            if (phase == 4 && frame == spunAt + 150) run.Shot(a, "slot_machine_spinning");
            // The end of the spin is accepted only after more than 10 frames. From here on
            // `spunAt` holds the frame in which the machine stopped, and the prize checks count
            // from it.
            if (phase == 4 && !machine->isPlaying && frame > spunAt + 10) {
                spunAt = frame;
                phase = 5;
            }
            if (phase == 5 && frame == spunAt + 150) run.Shot(a, "slot_machine_prize");
            if (phase == 5 && frame == spunAt + 155) {
                // A prize may be coins or a skin set. Against 800 after paying, any higher balance
                // passes; with the balance still at 800, the record must hold more than one skin
                // set.
                prize = gp.userData->currentCoin > balance - 200 ||
                        gp.userData->boughtSkinSetIds.size() > 1;
                a.Quit();
            }
        };
        ASSERT_EQ(run.Run(tmp.path()), 0);
        EXPECT_TRUE(locked);
        EXPECT_TRUE(warned) << "a locked press names the level that opens pet mode";
        EXPECT_TRUE(opened);
        EXPECT_TRUE(paid);
        EXPECT_TRUE(prize) << "phase " << phase;
    }
}

}  // namespace
