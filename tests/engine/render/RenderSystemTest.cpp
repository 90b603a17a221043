/*
 * Runs RenderSystem inside a real Engine: objects with sprite, line and text components are
 * created, Step drives the Render phase, and the tests inspect both the collected world list and
 * the resulting pixels. Each test adds its own system to engine_ and removes it at the end, since
 * the engine outlives that local object. The scene camera and the fixture's camera start with the
 * same view, which is what lets WorldPixel find scene objects.
 */
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"

namespace hw::test {
namespace {

class RenderSystemTest : public RenderFixture {
  protected:
    // The base SetUp goes first because it creates the device. The half-height of 5 repeats the
    // fixture camera's value, and the black background is what the empty-pixel checks compare
    // against.
    void SetUp() override {
        RenderFixture::SetUp();
        engine_.clock().SetFixedStep(true);
        GameObject& cam = engine_.CreateGameObject("Main Camera");
        camera_ = cam.AddComponent<Camera>();
        camera_->orthographicSize = 5;
        camera_->backgroundColor = Color::Black();
    }

    // White texels multiplied by the colour give exactly that colour. A size of 1 x 1 covers 40 x
    // 40 pixels, and the sprite points at white_, which a test has to fill before a frame is
    // drawn.
    SpriteRenderer* AddSprite(const char* name, Vec3 pos, Color color, int order) {
        GameObject& go = engine_.CreateGameObject(name);
        go.transform().SetPosition(pos);
        auto* sr = go.AddComponent<SpriteRenderer>();
        sr->sprite = Sprite{&white_, {0, 0, 4, 4}, {0.5f, 0.5f}};
        sr->size = {1, 1};
        sr->color = color;
        sr->sortingOrder = order;
        return sr;
    }

    Engine engine_;
    // Hides the fixture's camera_ of the same name. WorldPixel belongs to the base class and still
    // uses that one, so moving this camera does not change where WorldPixel looks.
    Camera* camera_ = nullptr;
    Texture white_;
};

// With rasterizing off the lists are still built each frame, but pixels are filled only on the
// frame that takes a screenshot.
TEST_F(RenderSystemTest, WithoutRasterizingOnlyTheScreenshotFrameIsDrawn) {
    white_ = Texture::Solid(device_.Native(), 4, 4, Color::White());
    RenderSystem system(&device_, nullptr);
    system.SetRasterize(false);
    engine_.AddSystem(FramePhase::Render, &system);
    SpriteRenderer* sprite = AddSprite("red", {0, 0, 0}, Color(1, 0, 0, 1), 0);

    engine_.Step(1.0f / 60);
    EXPECT_EQ(system.WorldList().Size(), 1u);
    // Shoot reads the device directly and makes no request to the system, so it does not cause the
    // frame to be filled.
    Shoot();
    EXPECT_NE(WorldPixel({0, 0}), (Rgba{255, 0, 0, 255})) << "nothing was filled";

    // A new colour shows that the second picture comes from this frame.
    sprite->color = Color(0, 0, 1, 1);
    system.RequestScreenshot(Path("frame.png"));
    engine_.Step(1.0f / 60);
    EXPECT_TRUE(system.LastScreenshotOk());
    Shoot();
    EXPECT_EQ(WorldPixel({0, 0}), (Rgba{0, 0, 255, 255}));
    // The engine must drop its pointer before the local system goes out of scope.
    engine_.RemoveSystem(&system);
}

TEST_F(RenderSystemTest, DrawsActiveRenderersThroughTheMainCamera) {
    white_ = Texture::Solid(device_.Native(), 4, 4, Color::White());
    TextRenderer text(device_.Native());
    RenderSystem system(&device_, &text);
    engine_.AddSystem(FramePhase::Render, &system);

    AddSprite("red", {-2, 2, 0}, Color(1, 0, 0, 1), 0);
    // Green on top of blue through sorting order, though blue comes later in the hierarchy.
    AddSprite("green", {2, 2, 0}, Color(0, 1, 0, 1), 5);
    AddSprite("blue", {2, 2, 0}, Color(0, 0, 1, 1), 1);
    SpriteRenderer* hidden = AddSprite("hidden", {0, -2, 0}, Color(1, 1, 1, 1), 0);
    // Two separate ways to hide a renderer: here the whole object is inactive, below only the
    // component is disabled. Both must keep it out of the list.
    hidden->gameObject().SetActive(false);
    SpriteRenderer* disabled = AddSprite("disabled", {0, -3, 0}, Color(1, 1, 1, 1), 0);
    disabled->SetEnabled(false);

    GameObject& lineObj = engine_.CreateGameObject("line");
    auto* line = lineObj.AddComponent<LineRenderer>();
    line->SetWidth(0.4f);
    line->SetColor(Color(1, 1, 0, 1));
    const Vec3 pts[] = {{-2, 0, 0}, {2, 0, 0}};
    line->SetPositions(pts);

    GameObject& label = engine_.CreateGameObject("label");
    label.transform().SetPosition({0, -4, 0});
    auto* tm = label.AddComponent<TextMesh>();
    tm->text = "12";
    tm->size = 0.8f;

    // The request is made before Step, which is the call that draws the frame and saves it.
    system.RequestScreenshot(Path("frame.png"));
    engine_.Step(0);
    EXPECT_TRUE(system.LastScreenshotOk());
    EXPECT_EQ(system.WorldList().Size(), 5u) << "3 sprites, 1 line, 1 text";
    Shoot();
    EXPECT_EQ(WorldPixel({-2, 2}), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(WorldPixel({2, 2}), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(WorldPixel({0, 0}), (Rgba{255, 255, 0, 255}));
    EXPECT_EQ(WorldPixel({0, -2}), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(WorldPixel({0, -3}), (Rgba{0, 0, 0, 255}));
    // World (0,-4) is pixel (100,360), the middle of this 40 x 40 window. Bright pixels are
    // counted because exact glyph shapes depend on the font.
    int lit = 0;
    for (int y = 340; y < 380; ++y)
        for (int x = 80; x < 120; ++x) lit += Pixel(x, y).r > 64;
    EXPECT_GT(lit, 10) << "text mesh around world (0, -4)";

    // Moving the camera moves the picture; screen-to-world follows it.
    camera_->transform().SetPosition({2, 2, 0});
    Vec3 centre = Camera::main()->ScreenToWorldPoint({kW / 2.0f, kH / 2.0f, 0});
    EXPECT_NEAR(centre.x, 2, 1e-5f);
    EXPECT_NEAR(centre.y, 2, 1e-5f);
    system.RequestScreenshot(Path("frame.png"));
    engine_.Step(0);
    Shoot();
    // With the camera at (2,2) the green sprite moves to the screen centre. The pixel is given
    // directly, as WorldPixel would still use the unmoved fixture camera.
    EXPECT_EQ(Pixel(kW / 2, kH / 2), (Rgba{0, 255, 0, 255}));
    engine_.RemoveSystem(&system);
}

TEST_F(RenderSystemTest, LocalSpaceLinesFollowTheirObject) {
    // Without a device or text renderer the list is still built, and the test needs only its
    // vertices.
    RenderSystem system(nullptr, nullptr);
    engine_.AddSystem(FramePhase::Render, &system);
    GameObject& go = engine_.CreateGameObject("line");
    go.transform().SetPosition({10, 0, 0});
    auto* line = go.AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    const Vec3 pts[] = {{0, 0, 0}, {1, 0, 0}};
    line->SetPositions(pts);
    engine_.Step(0);
    ASSERT_EQ(system.WorldList().Size(), 1u);
    float minX = 1e9f;
    for (const auto& v : system.WorldList().Vertices()) minX = std::min(minX, v.position.x);
    // The object's x of 10 is added to the first local point, and the round cap reaches 0.05, half
    // the default width, further left. Ignoring the object would give -0.05.
    EXPECT_NEAR(minX, 10 - 0.05f, 1e-4f);
    engine_.RemoveSystem(&system);
}

}  // namespace
}  // namespace hw::test
