// The skeleton renderer hands one atlas region per visible slot to the world list, in
// the skeleton's draw order; a missing atlas draws nothing rather than failing.

#include <gtest/gtest.h>

#include "SkeletonFixture.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureAtlas.h"

namespace hw::test {

TEST(SkeletonRendererTest, SubmitsVisibleSlotsInDrawOrderAndNothingWithoutAtlas) {
    Engine engine;
    auto character = LoadCharacter();
    ASSERT_TRUE(character);
    GameObject& go = engine.CreateGameObject("walker");
    go.AddComponent<SkeletonAnimation>(character, "idle", true);
    auto* renderer = go.AddComponent<SkeletonRenderer>();
    renderer->sortingOrder = 7;

    DrawList list;
    renderer->Submit(list);
    EXPECT_EQ(list.Size(), 0u) << "no atlas: nothing to draw";

    RenderDevice device;
    RenderSettings settings;
    settings.headless = true;
    settings.screenWidth = 64;
    settings.screenHeight = 64;
    ASSERT_TRUE(device.Init(settings));
    auto atlas = std::make_shared<TextureAtlas>();
    // The image is missing on purpose: regions still resolve against the placeholder.
    ASSERT_TRUE(atlas->LoadFromText(device.Native(), R"({"image": "none.png", "regions": {
        "base/body": {"x": 0, "y": 0, "w": 8, "h": 16},
        "base/arm": {"x": 8, "y": 0, "w": 4, "h": 1},
        "base/mouth": {"x": 12, "y": 0, "w": 2, "h": 1}}})",
                                    "/tmp", "walker.json"));
    renderer->atlas = atlas;
    renderer->Submit(list);
    // body, arm, m: three visible slots, in the skeleton's draw order.
    ASSERT_EQ(list.Size(), 3u);
    EXPECT_FLOAT_EQ(list[0].size.x, 1.0f);  // body: 1 x 2 world units
    EXPECT_FLOAT_EQ(list[0].size.y, 2.0f);
    EXPECT_FLOAT_EQ(list[1].size.x, 0.4f);  // arm
    EXPECT_FLOAT_EQ(list[2].size.x, 0.2f);  // mouth
    list.Clear();
    device.Shutdown();
}

}  // namespace hw::test
