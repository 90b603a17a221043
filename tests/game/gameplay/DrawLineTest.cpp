// Line drawing through the engine on fixture levels: the pointer is scripted in world units
// and reaches the drawing as screen pixels through the main camera, one sample per frame.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/DocumentLoader.h"
#include "engine/data/LoadReport.h"
#include "engine/data/TypeRegistry.h"
#include "engine/device/RecordingVibration.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/runtime/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/DrawLine.h"
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/GameplayFixture.h"
#include "game/gameplay/Hint.h"
#include "game/gameplay/RegisterDrawLine.h"
#include "game/gameplay/RegisterGameplayTypes.h"
#include "game/gameplay/ShippedAssetsWorld.h"
#include "game/toolkit/Services.h"
#include "support/ScopedTempDir.h"

using namespace gameplay_test;

namespace {

// A pointer the test moves in world units; the drawing reads it in screen pixels.
class ScriptedPointer : public PointerSource {
  public:
    bool pressed = false, held = false;
    hw::Vec2 world;
    bool Pressed() const override { return pressed; }
    bool Held() const override { return held; }
    hw::Vec2 ScreenPosition() const override {
        hw::Vec3 s = hw::Camera::main()->WorldToScreenPoint({world, 0});
        return {s.x, s.y};
    }
};

struct DrawLineFixture : GameplayFixture {
    DrawLineFixture() {
        // The player's switches live in the preference store: keep it out of the data folder.
        prefs = std::make_unique<hw::Preferences>(dir);
        Services::prefs = prefs.get();
        Services::vibration = &vibration;
        hw::GameObject& cam = engine.CreateGameObject("Main Camera");
        cam.AddComponent<hw::Camera>()->orthographicSize = 8;

        hw::GameObject& sound = engine.CreateGameObject("SoundManager");
        sound.SetActive(false);
        hw::GameObject& src = engine.CreateGameObject("source", &sound.transform());
        sm = sound.AddComponent<SoundManager>();
        sm->originAS = src.AddComponent<hw::AudioSource>()->handle();
        sound.SetActive(true);

        hw::GameObject& lineTmpl = engine.CreateTemplate("line");
        lineTmpl.SetActive(false);
        lineTmpl.AddComponent<hw::LineRenderer>();
        LinePath* lp = lineTmpl.AddComponent<LinePath>();

        hw::GameObject& ui = engine.CreateGameObject("gameUI");
        cg = ui.AddComponent<hw::CanvasGroup>();

        hw::GameObject& go = engine.CreateGameObject("DrawLine");
        hw::GameObject& err = engine.CreateGameObject("errorLine", &go.transform());
        dl = go.AddComponent<DrawLine>();
        dl->linePrefab = lp->handle();
        dl->errorLine = err.AddComponent<hw::LineRenderer>()->handle();
        dl->gamePlayCGs.push_back(cg->handle());
        dl->pointer = &ptr;
        dl->onStroke = [this](StrokeOutcome o) { outcomes.push_back(o); };
        gp->Listen(*dl);
        engine.Step(kStep);
    }
    ~DrawLineFixture() override { Services::Reset(); }

    hw::GameObject& Wall(hw::Vec2 at, hw::Vec2 size) {
        hw::GameObject& go = engine.CreateGameObject("wall");
        go.SetLayer(kWallLayer);
        go.transform().SetLocalPosition({at, 0});
        go.AddComponent<hw::BoxCollider2D>()->SetSize(size);
        return go;
    }

    // One frame each: press, move (held), release (at the last position).
    void Press(hw::Vec2 p) {
        ptr.world = p;
        ptr.pressed = ptr.held = true;
        engine.Step(kStep);
        ptr.pressed = false;
    }
    void Move(hw::Vec2 p) {
        ptr.world = p;
        engine.Step(kStep);
    }
    void Release() {
        ptr.held = false;
        engine.Step(kStep);
    }
    void Stroke(const std::vector<hw::Vec2>& pts) {
        Press(pts.front());
        for (size_t i = 1; i < pts.size(); ++i) Move(pts[i]);
        Release();
    }
    hw::Vec2 WalkerPos(StartStation& s, int i = 0) { return Pos2(*(*s.walkers)[size_t(i)]); }
    hw::Vec2 Last() const { return {dl->drawPoints.back().x, dl->drawPoints.back().y}; }
    bool ErrorShown() const { return dl->errorLine->enabled(); }

    /// Returns every pooled walker, as a level teardown does.
    void ClearWalkers() {
        for (const auto& h : gp->walkersPool)
            if (Walker* w = h.Get()) w->gameObject().SetActive(false);
    }

    hw::test::ScopedTempDir tmp{"hw-drawline"};
    const std::filesystem::path dir = tmp.path();
    std::unique_ptr<hw::Preferences> prefs;
    hw::RecordingVibration vibration;
    ScriptedPointer ptr;
    SoundManager* sm = nullptr;
    hw::CanvasGroup* cg = nullptr;
    DrawLine* dl = nullptr;
    std::vector<StrokeOutcome> outcomes;
};

using DrawLineTest = DrawLineFixture;

}  // namespace

TEST_F(DrawLineTest, PointsAreLaidEveryMinDistAndTheRemainderCarriesOver) {
    Level* l = PlayLevel({{EColor::blue, 1, {0, 0}}}, {{EColor::blue, 1, {0, 6}}});
    const hw::Vec2 o = WalkerPos(Station(*l, 0));
    Press(o);
    ASSERT_TRUE(dl->drawing);
    ASSERT_EQ(dl->drawPoints.size(), 1u);
    // Pointer x offsets from the press, one per frame, and the points each frame must add.
    struct Case {
        float x;
        size_t added;
        float chainEnd;
    } cases[] = {{0.35f, 3, 0.3f}, {0.39f, 0, 0.3f}, {0.45f, 1, 0.4f}, {1.27f, 8, 1.2f}};
    for (const Case& c : cases) {
        size_t before = dl->drawPoints.size();
        Move({o.x + c.x, o.y});
        EXPECT_EQ(dl->drawPoints.size() - before, c.added) << c.x;
        EXPECT_NEAR(dl->followPos.x - o.x, c.chainEnd, 1e-4f) << c.x;
    }
    for (size_t i = 1; i < dl->drawPoints.size(); ++i)
        EXPECT_NEAR((dl->drawPoints[i] - dl->drawPoints[i - 1]).Length(), 0.1f, 1e-4f) << i;
    // The shown line is the chain followed by the pointer itself.
    LinePath* line = dl->currentDrawPath.Get();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->positions.size(), dl->drawPoints.size() + 1);
    EXPECT_NEAR(line->positions.back().x, o.x + 1.27f, 1e-4f);
    EXPECT_FLOAT_EQ(cg->alpha, 0.1f);  // the game UI dims while drawing
    Release();
    EXPECT_FLOAT_EQ(cg->alpha, 1.0f);
}

TEST_F(DrawLineTest, AWallStopsTheChainAtTheContactAndDrawingResumesWhenThePointerComesBack) {
    Level* l = PlayLevel({{EColor::blue, 1, {0, 0}}}, {{EColor::blue, 1, {0, 6}}});
    const hw::Vec2 o = WalkerPos(Station(*l, 0));
    Wall({o.x + 1.05f, o.y}, {0.2f, 2});  // its near face at o.x + 0.95
    Press(o);
    Move({o.x + 0.5f, o.y});
    EXPECT_FALSE(ErrorShown());
    Move({o.x + 1.6f, o.y});
    EXPECT_TRUE(dl->hitWall);
    EXPECT_TRUE(ErrorShown());
    EXPECT_NEAR(dl->pos.x, o.x + 0.95f, 1e-4f);
    EXPECT_NEAR(dl->followPos.x, o.x + 0.9f, 1e-4f);  // 0.05 short of the contact
    EXPECT_NEAR(dl->followPos.y, o.y, 1e-4f);
    // The error marker runs from the contact to the pointer.
    EXPECT_NEAR(dl->errorLine->GetPosition(0).x, o.x + 0.95f, 1e-4f);
    EXPECT_NEAR(dl->errorLine->GetPosition(1).x, o.x + 1.6f, 1e-4f);
    const size_t stuck = dl->drawPoints.size();
    Move({o.x + 2.5f, o.y + 0.5f});
    Move({o.x + 3.0f, o.y - 0.5f});
    EXPECT_EQ(dl->drawPoints.size(), stuck);

    // Back on the free side above the chain's end: the chain goes on from where it stopped.
    const hw::Vec2 end = dl->followPos;
    Move({o.x + 0.7f, o.y + 1.5f});
    EXPECT_FALSE(dl->hitWall);
    EXPECT_FALSE(ErrorShown());
    ASSERT_GT(dl->drawPoints.size(), stuck);
    hw::Vec2 first{dl->drawPoints[stuck].x, dl->drawPoints[stuck].y};
    EXPECT_NEAR(hw::Vec2::Distance(first, end), 0.1f, 1e-4f);
    EXPECT_LT(hw::Vec2::Distance(Last(), {o.x + 0.7f, o.y + 1.5f}), 0.1f);
}

TEST_F(DrawLineTest, WallVibrationFiresOncePerContact) {
    Level* l = PlayLevel({{EColor::blue, 1, {0, 0}}}, {{EColor::blue, 1, {0, 6}}});
    const hw::Vec2 o = WalkerPos(Station(*l, 0));
    Wall({o.x + 1.05f, o.y}, {0.2f, 2});
    Press(o);
    EXPECT_EQ(vibration.requests(), (std::vector<int64_t>{20}));  // the press
    for (int i = 0; i < 10; ++i) Move({o.x + 1.5f, o.y + 0.01f * float(i)});
    EXPECT_EQ(vibration.requests(), (std::vector<int64_t>{20, 50}));
    Move({o.x + 0.5f, o.y});  // off the wall
    for (int i = 0; i < 5; ++i) Move({o.x + 1.5f, o.y});
    EXPECT_EQ(vibration.requests(), (std::vector<int64_t>{20, 50, 50}));
    Release();  // a rejection itself makes no buzz
    EXPECT_EQ(vibration.requests(), (std::vector<int64_t>{20, 50, 50}));

    // A new stroke whose very first frame meets the wall is a new contact.
    vibration.Clear();
    Press(o);
    Move({o.x + 1.5f, o.y});
    EXPECT_TRUE(ErrorShown());
    EXPECT_EQ(vibration.requests(), (std::vector<int64_t>{20, 50}));
    Release();

    sm->SetVibration(false);
    vibration.Clear();
    Stroke({o, {o.x + 1.5f, o.y}});
    EXPECT_TRUE(vibration.requests().empty());
}

TEST_F(DrawLineTest, ReleaseIsJudgedByItsPointAndByAWallInTheWay) {
    // Blue crowd in the middle; a blue house to the right, a pink one to the left, and a
    // second blue house below behind a wall.
    struct Case {
        const char* name;
        std::vector<hw::Vec2> track;  // offsets from the walker
        StrokeOutcome outcome;
        int house;  // accepted: index of the house the line leads to
    } cases[] = {
        {"on the house", {{0, 0}, {1.5f, 0}, {3, 0}}, StrokeOutcome::accepted, 0},
        // The house's left edge is at x 2.5: 0.35 short of it is within reach.
        {"near the edge", {{0, 0}, {1.2f, 0}, {2.15f, 0}}, StrokeOutcome::accepted, 0},
        {"too far", {{0, 0}, {1.0f, 0}, {2.0f, 0}}, StrokeOutcome::noHouse, -1},
        {"other colour", {{0, 0}, {-1.5f, 0}, {-3, 0}}, StrokeOutcome::wrongColour, -1},
        {"behind a wall", {{0, 0}, {0, -0.8f}, {0, -3}}, StrokeOutcome::wall, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level* l = PlayLevel(
            {{EColor::blue, 1, {0, 0}}},
            {{EColor::blue, 1, {3, 0}}, {EColor::pink, 1, {-3, 0}}, {EColor::blue, 1, {0, -3}}});
        hw::GameObject& wall = Wall({0, -1.5f}, {2, 0.2f});
        const hw::Vec2 o = WalkerPos(Station(*l, 0));
        outcomes.clear();
        std::vector<hw::Vec2> track;
        for (hw::Vec2 d : c.track) track.push_back(o + d);
        Stroke(track);
        ASSERT_EQ(outcomes.size(), 2u);
        EXPECT_EQ(outcomes[0], StrokeOutcome::started);
        EXPECT_EQ(outcomes[1], c.outcome) << StrokeOutcomeName(outcomes[1]);
        EXPECT_FALSE(dl->drawing);
        EXPECT_FALSE(ErrorShown());
        ASSERT_EQ(dl->linePool.size(), 1u);  // every case reuses the one pooled line
        LinePath* line = dl->linePool[0].Get();
        if (c.house >= 0) {
            // Handed to its station, and the walk started: it was the only missing line.
            ASSERT_EQ(dl->paths.size(), 1u);
            EXPECT_EQ(dl->paths[0].Get(), line);
            EXPECT_EQ(Station(*l, 0).path.Get(), line);
            EXPECT_EQ(line->targetStation.Get(), &House(*l, c.house));
            EXPECT_TRUE(line->gameObject().activeSelf());
            EXPECT_TRUE(l->isPlaying);
            EXPECT_TRUE(line->transporting);
        } else {
            EXPECT_TRUE(dl->paths.empty());
            EXPECT_EQ(Station(*l, 0).path.Get(), nullptr);
            EXPECT_FALSE(line->gameObject().activeSelf());
            EXPECT_FALSE(l->isPlaying);
        }
        dl->Clear();
        EXPECT_TRUE(dl->paths.empty());
        EXPECT_FALSE(line->gameObject().activeSelf());
        ClearWalkers();
        engine.Destroy(l->gameObject());
        engine.Destroy(wall);
        engine.Step(kStep);
    }
}

TEST_F(DrawLineTest, PressesThatStartNoStroke) {
    Level* l = PlayLevel({{EColor::blue, 1, {-2, 0}}, {EColor::pink, 1, {2, 0}}},
                         {{EColor::blue, 1, {-2, 5}}, {EColor::pink, 1, {2, 5}}});
    const hw::Vec2 blue = WalkerPos(Station(*l, 0)), pink = WalkerPos(Station(*l, 1));
    auto pressAndLook = [&](hw::Vec2 at) {
        outcomes.clear();
        vibration.Clear();
        Press(at);
        EXPECT_FALSE(dl->drawing);
        Release();
        return outcomes.empty() ? StrokeOutcome::started : outcomes.front();
    };

    EXPECT_EQ(pressAndLook({0, -4}), StrokeOutcome::noCrowd);
    EXPECT_TRUE(vibration.requests().empty());

    {  // UI over the crowd takes the press
        hw::GameObject& canvasGo = engine.CreateGameObject("Canvas");
        canvasGo.AddComponent<hw::Canvas>();
        hw::GameObject& button = engine.CreateGameObject("button", &canvasGo.transform());
        button.AddComponent<hw::RectTransform>()->sizeDelta = {4000, 4000};
        button.AddComponent<hw::Image>();
        engine.Step(kStep);
        EXPECT_EQ(pressAndLook(blue), StrokeOutcome::overUI);
        EXPECT_TRUE(vibration.requests().empty());
        EXPECT_TRUE(dl->linePool.empty());
        engine.Destroy(canvasGo);
        engine.Step(kStep);
    }

    Stroke({blue, {-2, 2.5f}, {-2, 5}});
    ASSERT_EQ(dl->paths.size(), 1u);
    // Blue has its line: a press on a blue walker finds no free station, pink still draws.
    EXPECT_EQ(pressAndLook(blue), StrokeOutcome::noFreeStation);
    EXPECT_FALSE(l->isPlaying);
    Stroke({pink, {2, 2.5f}, {2, 5}});
    ASSERT_EQ(dl->paths.size(), 2u);
    EXPECT_TRUE(l->isPlaying);

    // Every station has its line: nothing can be drawn during the walk, wherever the crowd is.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(pressAndLook(WalkerPos(Station(*l, i % 2))), StrokeOutcome::noFreeStation);
        EXPECT_FALSE(dl->drawing);
    }
    EXPECT_EQ(dl->linePool.size(), 2u);
}

TEST_F(DrawLineTest, AStrokeOnAnotherColourWhileDrawingIsNotASecondStroke) {
    Level* l = PlayLevel({{EColor::blue, 1, {-2, 0}}, {EColor::pink, 1, {2, 0}}},
                         {{EColor::blue, 1, {-2, 5}}, {EColor::pink, 1, {2, 5}}});
    const hw::Vec2 blue = WalkerPos(Station(*l, 0)), pink = WalkerPos(Station(*l, 1));
    Press(blue);
    ptr.pressed = true;  // a second press while held: the drawing goes on with the first
    Move(pink);
    ptr.pressed = false;
    Move({-2, 5});
    Release();
    ASSERT_EQ(dl->paths.size(), 1u);
    EXPECT_EQ(Station(*l, 0).path.Get(), dl->paths[0].Get());
    EXPECT_EQ(Station(*l, 1).path.Get(), nullptr);
}

TEST_F(DrawLineTest, DrawingSoundFollowsThePointerSpeedAndFadesAtAWall) {
    // Sources need an audio system to play (silently when no device opens).
    hw::AudioSystem audio;
    engine.AddSystem(hw::FramePhase::Render, &audio);
    sm->gameObject().SetActive(false);  // the sources pick the system up when enabled again
    sm->gameObject().SetActive(true);
    // One second of a quiet tone, looped by the drawing.
    std::vector<float> samples(8000, 0.01f);
    auto clip = hw::AudioClip::FromSamples("draw", 8000, 1, samples);
    auto d = std::make_shared<GameData>(*data);
    d->draw = clip;
    gp->data = d;
    Level* l = PlayLevel({{EColor::blue, 1, {0, -4}}}, {{EColor::blue, 1, {0, 6}}});
    const hw::Vec2 o = WalkerPos(Station(*l, 0));
    Wall({o.x, o.y + 6}, {4, 0.2f});
    Press(o);
    Move(o);  // the sound starts on the first drawing frame
    hw::AudioSource* s = dl->drawSound.Get();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->loop());
    EXPECT_EQ(s->clip(), clip);
    // 10 units per second upwards: heard at 0.3, reached at 5 volume units per second.
    hw::Vec2 p = o;
    for (int i = 0; i < 20; ++i) {
        p.y += 10.0f / 60.0f;
        Move(p);
    }
    EXPECT_NEAR(s->volume(), 0.3f, 1e-3f);
    // Into the wall: silent within 0.2 s.
    p.y += 3;
    Move(p);
    ASSERT_TRUE(dl->hitWall);
    EXPECT_NEAR(s->volume(), 0.3f - 5.0f / 60.0f, 1e-3f);
    for (int i = 0; i < 3; ++i) Move(p);
    EXPECT_FLOAT_EQ(s->volume(), 0.0f);
    Release();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(dl->drawSound.Get());

    // With sound effects off there is no source, and drawing works all the same.
    sm->SetSfx(false);
    dl->Clear();
    Level* l2 = PlayLevel({{EColor::blue, 1, {3, -4}}}, {{EColor::blue, 1, {3, -1}}});
    const hw::Vec2 o2 = WalkerPos(Station(*l2, 0));
    Stroke({o2, {3, -2.5f}, {3, -1}});
    EXPECT_FALSE(dl->drawSound.Get());
    EXPECT_EQ(Station(*l2, 0).path.Get(), dl->paths.back().Get());

    // The sources go before the system they play on.
    engine.Destroy(sm->gameObject());
    engine.Step(kStep);
    engine.RemoveSystem(&audio);
}

TEST_F(DrawLineTest, FinishedLinesAndEarlyLoss) {
    // A trap on the blue line ends its walk early with its house short; pink walks on.
    Level* l = PlayLevel({{EColor::blue, 1, {-2, -6}}, {EColor::pink, 1, {2, -6}}},
                         {{EColor::blue, 1, {-2, 6}}, {EColor::pink, 1, {2, 6}}});
    Trap({-2, -3}, {1, 0.3f});
    EXPECT_TRUE(dl->AllPathsFinished());  // no line at all
    EXPECT_FALSE(dl->CheckEarlyLose());
    for (int c = 0; c < 2; ++c) {
        const float x = c == 0 ? -2.0f : 2.0f;
        std::vector<hw::Vec2> track{WalkerPos(Station(*l, c))};
        for (float y = -5.5f; y <= 6; y += 0.5f) track.push_back({x, y});
        Stroke(track);
    }
    ASSERT_EQ(dl->paths.size(), 2u);
    LinePath* blueLine = dl->paths[0].Get();
    LinePath* pinkLine = dl->paths[1].Get();
    ASSERT_TRUE(blueLine->transporting && pinkLine->transporting);
    EXPECT_FALSE(dl->AllPathsFinished());

    StepUntil([&] { return !blueLine->transporting; }, 600);
    ASSERT_FALSE(blueLine->transporting);
    EXPECT_TRUE(pinkLine->transporting);
    EXPECT_FALSE(dl->AllPathsFinished());
    EXPECT_TRUE(dl->CheckEarlyLose());  // blue is done and short while pink still walks

    dl->StopPaths();
    Walker* pinkWalker = (*Station(*l, 1).walkers)[0].Get();
    ASSERT_NE(pinkWalker, nullptr);
    const hw::Vec2 stopped = Pos2(*pinkWalker);
    for (int i = 0; i < 10; ++i) engine.Step(kStep);
    EXPECT_EQ(Pos2(*pinkWalker), stopped);             // the walk halted
    EXPECT_TRUE(pinkLine->gameObject().activeSelf());  // stopped lines stay shown
    dl->Clear();
    EXPECT_TRUE(dl->paths.empty());
    EXPECT_FALSE(blueLine->gameObject().activeSelf());
    EXPECT_FALSE(pinkLine->gameObject().activeSelf());
    EXPECT_EQ(dl->GetLinePath(), blueLine);  // the pool hands the first free line back
    EXPECT_EQ(dl->linePool.size(), 2u);
}

TEST_F(DrawLineTest, TheEnginePointerDrivesTheDefaultSource) {
    Level* l = PlayLevel({{EColor::blue, 1, {0, 0}}}, {{EColor::blue, 1, {0, 3}}});
    dl->pointer = nullptr;
    hw::Camera* cam = hw::Camera::main();
    auto screen = [&](hw::Vec2 w) {
        hw::Vec3 s = cam->WorldToScreenPoint({w, 0});
        return hw::Vec2{s.x, s.y};
    };
    const hw::Vec2 o = WalkerPos(Station(*l, 0));
    hw::Input::Reset();
    hw::Input::BeginFrame();
    hw::Input::FeedPress(screen(o));
    engine.Step(kStep);
    EXPECT_TRUE(dl->drawing);
    for (float y = 0.5f; y <= 3; y += 0.5f) {
        hw::Input::BeginFrame();
        hw::Input::FeedMove(screen({o.x, y}));
        engine.Step(kStep);
    }
    EXPECT_NEAR(dl->followPos.y, 3.0f, 0.1f);
    hw::Input::BeginFrame();
    hw::Input::FeedRelease(screen({o.x, 3}));
    engine.Step(kStep);
    hw::Input::Reset();
    EXPECT_FALSE(dl->drawing);
    ASSERT_EQ(dl->paths.size(), 1u);
    EXPECT_EQ(Station(*l, 0).path.Get(), dl->paths[0].Get());
}

TEST_F(DrawLineTest, AuthoredFieldsLoadFromADocument) {
    hw::TypeRegistry registry;
    hw::RegisterEngineTypes(registry);
    RegisterGameplayTypes(registry);
    RegisterDrawLineTypes(registry);
    hw::DocumentLoader loader(engine, registry, dir);
    std::ofstream(dir / "drawline.json") << R"({
      "id": "dl", "name": "DrawLine",
      "components": [{"type": "DrawLine", "minDist": 0.2, "detectStationRadius": 0.5,
                      "errorLine": "err/LineRenderer", "linePrefab": "line/LinePath",
                      "gamePlayCGs": ["ui/CanvasGroup"]}],
      "children": [
        {"id": "err", "name": "errorLine", "components": [{"type": "LineRenderer"}]},
        {"id": "line", "name": "line", "active": false,
         "components": [{"type": "LineRenderer"}, {"type": "LinePath"}]},
        {"id": "ui", "name": "ui", "components": [{"type": "CanvasGroup"}]}]
    })";
    hw::LoadReport report;
    hw::GameObject* go = loader.InstantiatePrefab("drawline.json", nullptr, report);
    ASSERT_NE(go, nullptr);
    for (const std::string& line : report.Lines()) ADD_FAILURE() << line;
    DrawLine* d = go->GetComponent<DrawLine>();
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->minDist, 0.2f);
    EXPECT_FLOAT_EQ(d->detectStationRadius, 0.5f);
    EXPECT_EQ(d->errorLine.Get(),
              go->transform().Find("errorLine")->gameObject().GetComponent<hw::LineRenderer>());
    EXPECT_EQ(d->linePrefab.Get(),
              go->transform().Find("line")->gameObject().GetComponent<LinePath>());
    ASSERT_EQ(d->gamePlayCGs.size(), 1u);
    EXPECT_EQ(d->gamePlayCGs[0].Get(),
              go->transform().Find("ui")->gameObject().GetComponent<hw::CanvasGroup>());
    engine.Step(kStep);
    EXPECT_FLOAT_EQ(d->errorLine->startWidth, 0.24f);  // set on its first frame
    EXPECT_FALSE(d->errorLine->enabled());
}

TEST_F(DrawLineTest, AZeroSpacingLaysNoPointsInsteadOfHanging) {
    Level* l = PlayLevel({{EColor::blue, 1, {0, 0}}}, {{EColor::blue, 1, {0, 3}}});
    dl->minDist = 0;
    const hw::Vec2 o = WalkerPos(Station(*l, 0));
    Stroke({o, {o.x, 1.5f}, {o.x, 3}});
    EXPECT_EQ(dl->drawPoints.size(), 1u);
    EXPECT_FALSE(dl->drawing);
}

TEST_F(DrawLineTest, AStrokeTrimmedToNothingIsRefusedBeforeItIsHandedOn) {
    // A house within reach of its crowd: a straight stroke between them lies wholly within the
    // line's radius of the walker or of the house, and trimming would leave no way at all.
    Level* l = PlayLevel({{EColor::blue, 1, {3, -3}}},
                         {{EColor::blue, 1, {3, -1.8f}, false, {1.3f, 1.3f}}});
    hw::GameObject& group = engine.CreateGameObject("hints", &l->transform());
    hw::GameObject& hintGo = engine.CreateGameObject("hint", &group.transform());
    l->hints.push_back(hintGo.AddComponent<Hint>()->handle());
    l->OpenHints();
    Walker* w = (*Station(*l, 0).walkers)[0].Get();
    const hw::Vec2 place = Pos2(*w);

    Stroke({{3, -2.6f}, {3, -2.3f}, {3, -2.0f}});
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[1], StrokeOutcome::noHouse) << StrokeOutcomeName(outcomes[1]);
    ASSERT_EQ(dl->linePool.size(), 1u);
    LinePath* line = dl->linePool[0].Get();
    EXPECT_EQ(line->targetStation.Get(), nullptr);
    EXPECT_TRUE(dl->paths.empty());
    EXPECT_EQ(Station(*l, 0).path.Get(), nullptr);
    EXPECT_FALSE(line->gameObject().activeSelf());
    EXPECT_TRUE(hintGo.activeSelf()) << "the hint stays: the crowd still needs its line";
    EXPECT_FALSE(l->isPlaying);
    StepUntil([] { return false; }, 120);
    EXPECT_EQ(Pos2(*w), place) << "nobody walks";
    EXPECT_EQ(House(*l, 0).arrivedwalkerCount, 0);

    // A way round that leaves the reach of both is still a line.
    outcomes.clear();
    Stroke({{3, -2.6f}, {4.5f, -2.6f}, {4.5f, -1.8f}, {3.9f, -1.8f}});
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[1], StrokeOutcome::accepted) << StrokeOutcomeName(outcomes[1]);
    EXPECT_GE(line->positions.size(), 2u);
    EXPECT_TRUE(l->isPlaying);
}

TEST_F(DrawLineTest, APooledLineIsColouredAndHiddenBeforeItsFirstPoints) {
    // The line template leaves its renderer field unset (the one on its object is meant).
    auto d = std::make_shared<GameData>(*data);
    d->colors = {{0, 0, 1, 1}, {0, 1, 0, 1}, {1, 0.5f, 0.5f, 1}, {1, 1, 0, 1}};
    gp->data = d;
    ASSERT_EQ(dl->linePrefab->renderer.Get(), nullptr);
    Level* l = PlayLevel({{EColor::green, 1, {0, 0}}}, {{EColor::green, 1, {0, 4}}});
    Press(WalkerPos(Station(*l, 0)));
    ASSERT_TRUE(dl->drawing);
    LinePath* line = dl->currentDrawPath.Get();
    ASSERT_NE(line, nullptr);
    hw::LineRenderer* r = line->GetComponent<hw::LineRenderer>();
    EXPECT_EQ(line->renderer.Get(), r);
    EXPECT_EQ(r->startColor, (hw::Color{0, 1, 0, 1}));
    EXPECT_EQ(r->endColor, (hw::Color{0, 1, 0, 1}));
    EXPECT_FALSE(r->enabled()) << "nothing is shown before the stroke lays its first points";
    Move({0, 1});
    EXPECT_TRUE(r->enabled());
    Release();
}

TEST_F(DrawLineTest, APressAnywhereOnTheShippedFigureFindsItsWalker) {
    ShippedAssetsWorld world;
    ASSERT_TRUE(world.ready);
    hw::DocumentLoader loader(engine, world.registry, HW_ASSETS_DIR, &world.store);
    hw::LoadReport report;
    hw::GameObject* tmpl = loader.LoadTemplate("prefabs/walker_blue.json", report);
    for (const std::string& line : report.Lines()) ADD_FAILURE() << line;
    ASSERT_NE(tmpl, nullptr);
    gp->walkerPrefabs[size_t(ColorIndex(EColor::blue))] = tmpl->GetComponent<Walker>()->handle();

    Level* l = PlayLevel({{EColor::blue, 1, {0, 0}}}, {{EColor::blue, 1, {0, 6}}});
    Walker* w = (*Station(*l, 0).walkers)[0].Get();
    ASSERT_NE(w->touchTarget.Get(), nullptr);
    EXPECT_EQ(w->touchTarget->gameObject().layer(), kLayerWalkerTouch);
    // Offsets from the walker's place (its feet) over the standing figure, about 1.2 tall.
    struct Case {
        const char* where;
        hw::Vec2 at;
        StrokeOutcome outcome;
    } cases[] = {
        {"feet", {0, 0.05f}, StrokeOutcome::started},
        {"hand", {0.3f, 0.55f}, StrokeOutcome::started},
        {"face", {0, 1.0f}, StrokeOutcome::started},
        {"top of the head", {0.1f, 1.2f}, StrokeOutcome::started},
        {"well above it", {0, 2.2f}, StrokeOutcome::noCrowd},
        {"well beside it", {1.2f, 0.6f}, StrokeOutcome::noCrowd},
    };
    const hw::Vec2 o = Pos2(*w);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        outcomes.clear();
        Press(o + c.at);
        ASSERT_FALSE(outcomes.empty());
        EXPECT_EQ(outcomes[0], c.outcome) << StrokeOutcomeName(outcomes[0]);
        ptr.held = false;
        if (dl->drawing) Release();
    }

    // A line from the feet still starts at the body's edge, not above the head: trimming
    // probes the bodies, not the touch targets.
    Stroke({o + hw::Vec2{0, 0.05f}, {0, 3}, {0, 6}});
    ASSERT_EQ(dl->paths.size(), 1u);
    const hw::BoxCollider2D* body = w->bodyCollider.Get();
    const float bodyTop = o.y + (body->offset().y + body->size().y * 0.5f) * w->scale;
    EXPECT_NEAR(dl->paths[0]->positions.front().y, bodyTop, 0.01f);
}
