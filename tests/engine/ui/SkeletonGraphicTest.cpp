// A skeleton drawn inside a canvas: one quad per visible slot, scaled into canvas units and
// faded by the opacity groups like any other graphic.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonFixture.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureAtlas.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/UiRenderer.h"

namespace hw::test {
namespace {

using SkeletonGraphicTest = UiFixture;

TEST_F(SkeletonGraphicTest, DrawsThePoseInCanvasUnits) {
    RenderDevice device;
    RenderSettings settings;
    settings.headless = true;
    settings.screenWidth = 64;
    settings.screenHeight = 64;
    ASSERT_TRUE(device.Init(settings));
    Camera::SetScreenSize({1080, 1920});  // lists only: no drawing through the device
    auto atlas = std::make_shared<TextureAtlas>();
    ASSERT_TRUE(atlas->LoadFromText(device.Native(), R"({"image": "none.png", "regions": {
        "base/body": {"x": 0, "y": 0, "w": 8, "h": 16},
        "base/arm": {"x": 8, "y": 0, "w": 4, "h": 1},
        "base/mouth": {"x": 12, "y": 0, "w": 2, "h": 1}}})",
                                    "/tmp", "walker.json"));

    GameObject& preview = Element("Preview", {0, 0}, {300, 300});
    preview.AddComponent<CanvasGroup>()->alpha = 0.5f;
    preview.AddComponent<SkeletonAnimation>(LoadCharacter());
    auto* g = preview.AddComponent<SkeletonGraphic>();
    g->skeletonScale = 100;

    RenderSystem render(nullptr, nullptr);
    UiRenderer ui(engine, nullptr);
    render.AddOverlay(&ui);
    engine.AddSystem(FramePhase::Render, &render);
    engine.Step(kDt);
    const DrawList& list = render.OverlayList();
    EXPECT_EQ(list.Size(), 0u);  // no atlas yet: nothing

    g->atlas = atlas;
    engine.Step(kDt);
    ASSERT_EQ(list.Size(), 3u);  // body, arm, mouth
    const DrawCommand& body = list[0];
    EXPECT_FLOAT_EQ(body.color.a, 0.5f);
    // The body's centre: its bone sits 1 skeleton unit up = 100 canvas units above centre.
    const Vec2 centre = body.transform.Apply(
        {(0.5f - body.pivot.x) * body.size.x, -(0.5f - body.pivot.y) * body.size.y});
    EXPECT_NEAR(centre.x, 540, 1e-2f);
    EXPECT_NEAR(centre.y, 960 - 100, 1e-2f);
    EXPECT_NEAR(std::sqrt(std::fabs(body.transform.Determinant())), 100, 1e-3f);
    engine.RemoveSystem(&render);
    device.Shutdown();
}

}  // namespace
}  // namespace hw::test
