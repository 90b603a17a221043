/*
 * Runs the whole application in-process, without a window, and checks what comes out of it: exit
 * code, number of frames, screenshot pixels, WAV length, log text and the order of the game's
 * hooks. Each test starts from the options Headless builds over a private temporary folder and
 * changes the few fields it is about. Hooks are installed on the Application before Run, and input
 * is fed from the before-frame hook, so it reaches the frame about to be stepped. Screenshots and
 * sound files are read back after Run or End has returned.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/RuntimeTestSupport.h"
#include "engine/ui/Button.h"

namespace hw {
namespace {

using test::Near;
using test::Png;
using test::Rgba;
using test::ScopedTempDir;

// The fixed step and fixed seed make two runs with the same options comparable. The data folder
// lies inside the temporary one and is left for the run to create. The options hold just paths, so
// the caller must keep `dir` alive until the run is over.
ApplicationOptions Headless(const ScopedTempDir& dir, int frames) {
    ApplicationOptions o;
    o.headless = true;
    o.frames = frames;
    o.fixedDt = true;
    o.seed = 7;
    o.dataDir = dir / "data";
    o.assetsDir = HW_ASSETS_DIR;
    return o;
}

// Collects what the run logs, so a test can look for the error it expects.
class LogCapture {
  public:
    // The buffer keeps the last 256 messages; once it is full, the oldest ones drop out of Text().
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)) {
        // This changes the process-wide default logger, so a capture has to exist before the run
        // whose errors it should see.
        spdlog::default_logger()->sinks().push_back(sink_);
    }
    // The default logger outlives the test. Without this, the sink would stay attached and go on
    // collecting the messages of later tests. Comparing the shared pointers removes this capture's
    // sink and leaves the others in place.
    ~LogCapture() {
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    }
    // Formatted messages carry their own line ending, so they can be joined without a separator. A
    // search may therefore match text from any message still in the buffer.
    std::string Text() const {
        std::string all;
        for (const std::string& line : sink_->last_formatted()) all += line;
        return all;
    }

  private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

TEST(ApplicationTest, HeadlessShowcaseDrawsItsPartsWhereTheSceneFilePutsThem) {
    ScopedTempDir dir;
    ApplicationOptions o = Headless(dir, 20);
    o.screenshotPath = (dir / "shot.png").string();
    Application app(o);
    ASSERT_EQ(app.Run(), kExitOk);
    EXPECT_EQ(app.framesRun(), 20);

    auto png = Png::Read(o.screenshotPath);
    ASSERT_TRUE(png.has_value());
    // No screen size was asked for, so this also pins the default of 1080 by 1920.
    EXPECT_EQ(png->width, 1080);
    EXPECT_EQ(png->height, 1920);
    // Camera half-height 5 on 1920 pixels: 192 pixels per unit, world origin at (540, 960).
    struct Probe {
        const char* what;
        int x, y;
        Rgba expected;
    };
    // Screen y grows downwards, so the house at y 2.5 is at 960 - 2.5 * 192 = 480. The skeleton at
    // (-1.3, -1.8) is at 540 - 249.6 = 290 and 960 + 345.6 = 1306 after rounding. The button is at
    // 1920 - 260 = 1660: at this screen size one UI unit is one pixel.
    const Probe probes[] = {
        {"background", 5, 5, {0x1b, 0x28, 0x38, 255}},
        {"house sprite at (0, 2.5)", 540, 480, {0x2e, 0x86, 0xde, 255}},
        {"skeleton body at (-1.3, -1.8)", 290, 1306, {0xe6, 0x7e, 0x22, 255}},
        {"UI button 260 units above the bottom", 340, 1660, {0x27, 0xae, 0x60, 255}},
    };
    for (const Probe& p : probes) {
        Rgba got = png->At(p.x, p.y);
        // Near allows each colour channel to be off by 6 and ignores alpha, so small blending or
        // rounding differences do not fail a probe.
        EXPECT_TRUE(Near(got, p.expected))
            << p.what << ": got " << got.r << "," << got.g << "," << got.b;
    }
}

// A host that owns the loop (the browser) drives Start, Frame and End itself: the same frames,
// the same picture and the same end as Run, and Frame says when the run is over.
TEST(ApplicationTest, FramesDrivenByTheHostMatchRun) {
    // A file that cannot be opened gives an empty string, not an error, so callers must rule out
    // empty results before comparing.
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ScopedTempDir dir;
    ApplicationOptions o = Headless(dir, 6);
    o.screenshotPath = (dir / "run.png").string();
    {
        // The inner block destroys this application before the second one starts on the same data
        // folder.
        Application app(o);
        ASSERT_EQ(app.Run(), kExitOk);
    }
    o.screenshotPath = (dir / "host.png").string();
    Application app(o);
    ASSERT_TRUE(app.Start());
    // The limit of 100 in the loop turns a Frame that keeps returning true into a failed test
    // instead of a hang.
    int calls = 0;
    while (app.Frame()) ASSERT_LT(++calls, 100);
    EXPECT_EQ(calls, 5);  // the sixth frame is the last: it returns false
    EXPECT_EQ(app.framesRun(), 6);
    EXPECT_FALSE(app.Frame());  // over: no more frames run
    EXPECT_EQ(app.framesRun(), 6);
    EXPECT_EQ(app.End(), kExitOk);
    const std::string run = bytes((dir / "run.png").string());
    // Two missing screenshots would both read as empty and compare equal, so the first must be
    // shown to have content.
    ASSERT_FALSE(run.empty());
    EXPECT_EQ(bytes(o.screenshotPath), run);
}

TEST(ApplicationTest, ScreenOptionSetsTheScreenshotSize) {
    const struct { int w, h; } sizes[] = {{1080, 2400}, {720, 1280}, {1080, 1920}};
    for (auto s : sizes) {
        // A fresh folder for each size keeps a screenshot of the previous size from being taken
        // for this one.
        ScopedTempDir dir;
        ApplicationOptions o = Headless(dir, 2);
        o.screenWidth = s.w;
        o.screenHeight = s.h;
        o.screenshotPath = (dir / "shot.png").string();
        ASSERT_EQ(Application(o).Run(), kExitOk) << s.w << "x" << s.h;
        auto png = Png::Read(o.screenshotPath);
        ASSERT_TRUE(png.has_value());
        EXPECT_EQ(png->width, s.w);
        EXPECT_EQ(png->height, s.h);
    }
}

// One frame is worth 48000 / 60 = 800 samples, so 7 frames give 5600 and 60 give 48000. A WAV
// frame holds one sample for each channel, so stereo does not double the count.
TEST(ApplicationTest, AudioOutHoldsExactlyTheFramesWorthOfSamples) {
    const struct {
        int frames;
        int64_t samples;
    } cases[] = {{60, 48000}, {30, 24000}, {1, 800}, {7, 5600}};
    for (auto c : cases) {
        ScopedTempDir dir;
        ApplicationOptions o = Headless(dir, c.frames);
        o.audioOutPath = (dir / "out.wav").string();
        ASSERT_EQ(Application(o).Run(), kExitOk);
        auto wav = test::ReadWavInfo(o.audioOutPath);
        ASSERT_TRUE(wav.has_value()) << c.frames;
        EXPECT_EQ(wav->frames, c.samples) << c.frames << " frames";
        EXPECT_EQ(wav->rate, 48000);
        EXPECT_EQ(wav->channels, 2);
    }
}

TEST(ApplicationTest, SameSeedGivesTheSameFrameAndAnotherSeedAnotherOne) {
    // The particle effect draws from the seeded generator, so the picture follows the seed.
    auto shot = [](uint32_t seed) {
        // Each shot gets its own data folder, so nothing saved by an earlier run can influence the
        // picture; the seed is the one input that differs.
        ScopedTempDir dir;
        ApplicationOptions o = Headless(dir, 15);
        o.seed = seed;
        o.screenshotPath = (dir / "shot.png").string();
        // An ASSERT returns without a value, which a lambda returning a string does not allow.
        // Failures are noted here and the unreadable picture comes back as an empty string.
        EXPECT_EQ(Application(o).Run(), kExitOk);
        auto png = Png::Read(o.screenshotPath);
        return png ? png->pixels : std::string();
    };
    std::string a = shot(1), b = shot(1), c = shot(2);
    ASSERT_FALSE(a.empty());
    // Comparing inside EXPECT_TRUE keeps a failure from printing both pixel strings, which at 1080
    // by 1920 are 1080 * 1920 * 4 = 8294400 bytes each.
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
}

TEST(ApplicationTest, BadStartSceneStopsBeforeTheFirstFrameNamingTheProblem) {
    // The cases break the scene at different depths: the JSON itself, a component's type, a
    // field's value, and an asset the field refers to. The expected text must lead to the spot, by
    // file, object id, component index, field or region name.
    const struct {
        const char* what;
        const char* document;
        const char* expected;  // part of the logged error
    } cases[] = {
        {"not JSON", "{\"objects\": [", "showcase/showcase.json"},
        {"unknown component", R"({"objects": [{"id": "a", "components": [{"type": "Spritee"}]}]})",
         "a: components[0]: unknown component type 'Spritee'"},
        {"bad field value",
         R"({"objects": [{"id": "cam", "components": [{"type": "Camera", "orthographicSize": "big"}]}]})",
         "cam: Camera.orthographicSize: expected a number"},
        {"missing atlas region",
         R"({"objects": [{"id": "s", "components": [{"type": "SpriteRenderer", "sprite": "showcase/showcase-atlas.json#nope"}]}]})",
         "has no region 'nope'"},
    };
    for (const auto& c : cases) {
        ScopedTempDir dir;
        // The broken scene is written over a private copy, so the shared assets stay intact for
        // other tests. The copy comes first because it also creates the folder written to next.
        test::CopyShowcase(dir / "assets");
        test::WriteText(dir / "assets" / "showcase" / "showcase.json", c.document);
        ApplicationOptions o = Headless(dir, 5);
        o.assetsDir = dir / "assets";
        o.screenshotPath = (dir / "shot.png").string();
        // Declared before the application, so it is attached when start-up fails and is destroyed
        // after the application.
        LogCapture log;
        Application app(o);
        EXPECT_EQ(app.Run(), kExitFailure) << c.what;
        EXPECT_EQ(app.framesRun(), 0) << c.what;
        EXPECT_FALSE(std::filesystem::exists(o.screenshotPath)) << c.what;
        EXPECT_NE(log.Text().find("cannot start"), std::string::npos) << c.what;
        EXPECT_NE(log.Text().find(c.expected), std::string::npos) << c.what << "\n" << log.Text();
    }
}

TEST(ApplicationTest, UnusableFoldersAndOutputsFailTheRun) {
    ScopedTempDir dir;
    // A plain file standing where the first case below needs a directory.
    test::WriteText(dir / "plain-file", "x");
    {
        ApplicationOptions o = Headless(dir, 1);
        o.dataDir = dir / "plain-file" / "data";  // under a file: cannot be made
        EXPECT_EQ(Application(o).Run(), kExitFailure);
    }
    {
        ApplicationOptions o = Headless(dir, 1);
        o.assetsDir = dir / "no-assets-here";
        EXPECT_EQ(Application(o).Run(), kExitFailure);
    }
    {
        ApplicationOptions o = Headless(dir, 1);
        // The run creates its data folder but not the parent folder of an output file, so a wrong
        // output path shows up as a failed run.
        o.screenshotPath = (dir / "missing-folder" / "shot.png").string();
        EXPECT_EQ(Application(o).Run(), kExitFailure);
    }
    {
        ApplicationOptions o = Headless(dir, 3);
        o.audioOutPath = (dir / "missing-folder" / "out.wav").string();
        EXPECT_EQ(Application(o).Run(), kExitFailure);
    }
    {
        ApplicationOptions o = Headless(dir, 0);  // nothing drawn, so no screenshot to give
        o.screenshotPath = (dir / "shot.png").string();
        EXPECT_EQ(Application(o).Run(), kExitFailure);
    }
}

// A stand-in for the game: registers a type, builds scene 0 by code, feeds input per frame.
struct Marker : ComponentT<Marker> {
    // Gives the game type a field to register by name, next to the engine's own types.
    int value = 0;
    // Counts updates, which lets the test tell from a later frame when the scene came into play.
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(ApplicationTest, GameHooksReplaceTheShowcaseAndRunInOrder) {
    ScopedTempDir dir;
    ApplicationOptions o = Headless(dir, 10);
    o.screenshotPath = (dir / "shot.png").string();
    Application app(o);
    std::vector<std::string> calls;
    Marker* marker = nullptr;
    app.SetGameTypes([&](TypeRegistry& r) {
        calls.push_back("types");
        EXPECT_NE(r.FindComponent("SpriteRenderer"), nullptr) << "engine types come first";
        r.Component<Marker>("Marker").Field("value", &Marker::value);
    });
    // A builder registered for index 0 takes the place of the showcase scene, so the screenshot
    // shows the red camera background set here.
    app.SetSceneBuilder(0, "Code", [&](Scene& scene, int) {
        calls.push_back("scene0");
        Engine& e = Engine::Current();
        GameObject& cam = e.CreateGameObjectIn(scene, "cam");
        cam.AddComponent<Camera>()->backgroundColor = {1, 0, 0, 1};
        // The pointer is kept for the frame hook below; it is valid only as long as the scene's
        // object exists.
        marker = e.CreateGameObjectIn(scene, "marker").AddComponent<Marker>();
        return false;
    });
    // The game types are already registered when this hook runs, but scene 0 has not been built
    // yet. Returning true lets the run go on.
    app.SetOnStart([&](Application& a) {
        calls.push_back("start");
        EXPECT_NE(a.registry().FindComponent("Marker"), nullptr);
        return true;
    });
    int frames = 0;
    app.SetBeforeFrame([&](Application& a, int frame) {
        // The hook gets a zero-based frame number; the counter proves that no frame is skipped or
        // repeated.
        EXPECT_EQ(frame, frames);
        ++frames;
        // The press is fed ahead of frame 3's step, so in frame 4 the finger is still held but the
        // 'down' edge is gone.
        if (frame == 3) Input::FeedPress({10, 20});
        if (frame == 4) {
            EXPECT_TRUE(Input::GetMouseButton());
            EXPECT_FALSE(Input::GetMouseButtonDown()) << "a press is 'down' for one frame only";
        }
        if (frame == 5) {
            ASSERT_NE(marker, nullptr);
            // The hook runs before the frame's own update, so frames 0 to 4 have been counted at
            // this point.
            EXPECT_EQ(marker->updates, 5) << "scene 0 is in play from the first frame";
            a.Quit();
        }
    });
    ASSERT_EQ(app.Run(), kExitOk);
    EXPECT_EQ((std::vector<std::string>{"types", "start", "scene0"}), calls);
    // Quit at frame 5 still draws that frame for the screenshot, then stops.
    EXPECT_EQ(app.framesRun(), 6);
    auto png = Png::Read(o.screenshotPath);
    ASSERT_TRUE(png.has_value());
    EXPECT_TRUE(Near(png->At(100, 100), {255, 0, 0, 255}));
}

TEST(ApplicationTest, TheFingerReachesTheUiAsPointerEvents) {
    ScopedTempDir dir;
    Application app(Headless(dir, 14));
    // Stays at -1 until the listener is attached, which tells "the button was never found" apart
    // from "no click arrived".
    int clicks = -1;
    const Vec2 onButton{540, 1660}, offButton{100, 100};
    // Steps sit on odd frames, leaving a whole frame between feeding the finger and checking the
    // clicks. With 14 frames the last number is 13, so the final case still runs.
    app.SetBeforeFrame([&](Application&, int frame) {
        switch (frame) {
            case 1: {
                Button* b = Engine::Current().FindObjectOfType<Button>();
                ASSERT_NE(b, nullptr);
                clicks = 0;
                b->onClick.AddListener([&] { ++clicks; });
                Input::FeedPress(onButton);
                break;
            }
            case 3:
                Input::FeedRelease(onButton);
                break;
            case 5:
                EXPECT_EQ(clicks, 1) << "down and up on the button";
                Input::FeedPress(offButton);
                break;
            case 7:
                // Drags the finger, pressed outside, onto the button; the release at frame 9 then
                // happens over it without a press having begun there.
                Input::FeedMove(onButton);
                break;
            case 9:
                Input::FeedRelease(onButton);
                break;
            case 11:
                EXPECT_EQ(clicks, 1) << "a press that started elsewhere is no click";
                // Both events arrive before the same step, so the UI must act on the down and up
                // edges even though the finger is never seen as held.
                Input::FeedPress(onButton);
                Input::FeedRelease(onButton);  // a tap inside one frame
                break;
            case 13:
                EXPECT_EQ(clicks, 2);
                break;
            default:
                break;
        }
    });
    ASSERT_EQ(app.Run(), kExitOk);
    // Repeated outside the hook, so the test fails even if the frames with the checks were never
    // reached.
    EXPECT_EQ(clicks, 2);
}

TEST(ApplicationTest, FailingGameStartStopsTheRun) {
    ScopedTempDir dir;
    Application app(Headless(dir, 3));
    // Returning false from the start hook ends the run with a failure before any frame, the
    // counterpart of the hook that returns true above.
    app.SetOnStart([](Application&) { return false; });
    EXPECT_EQ(app.Run(), kExitFailure);
    EXPECT_EQ(app.framesRun(), 0);
}

}  // namespace
}  // namespace hw
