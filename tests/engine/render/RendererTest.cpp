/*
 * Draws small scenes through Renderer and compares the pixels, then covers the textures, atlases
 * and text that feed it. A typical test fills a DrawList, draws it between BeginFrame and EndFrame
 * with a matrix that leads to pixels, and calls Shoot before sampling. World lists use the camera
 * matrix with y up, while pixel lists use the identity with y down. TextRenderer keeps state
 * between frames, so its tests also count cached and rasterised labels.
 */
#include "engine/render/Renderer.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

#include "RenderFixture.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureAtlas.h"

namespace hw::test {
namespace {

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

// A horizontal strip: left half `left`, right half `right`, `w` x 1 pixels.
SDL_Surface* TwoColourStrip(int w, Rgba left, Rgba right) {
    // The caller owns the surface and frees it. One row is enough for the tests, so pixels can be
    // addressed without the pitch.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, 1, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<Uint8*>(s->pixels);
    for (int x = 0; x < w; ++x) {
        Rgba c = x < w / 2 ? left : right;
        px[x * 4 + 0] = static_cast<Uint8>(c.r);
        px[x * 4 + 1] = static_cast<Uint8>(c.g);
        px[x * 4 + 2] = static_cast<Uint8>(c.b);
        px[x * 4 + 3] = static_cast<Uint8>(c.a);
    }
    return s;
}

using RendererTest = RenderFixture;

TEST_F(RendererTest, QuadLandsWhereTheCameraPutsIt) {
    Texture red = Texture::Solid(device_.Native(), 4, 4, Color(1, 0, 0, 1));
    Renderer renderer(device_.Native(), nullptr);
    DrawList world;
    // Covers world x 0..2, y 0.5..1.5 -> pixels x 100..180, y 140..180.
    world.AddQuad(&red, {0, 0, 4, 4}, Mat2D::TRS({1, 1}, 0, {1, 1}), {2, 1}, {0.5f, 0.5f},
                  Color::White(), {});
    // Two flat quads on one spot: the higher order wins whatever the submission order.
    world.AddQuad(nullptr, {}, Mat2D::TRS({-2, -2}, 0, {1, 1}), {1, 1}, {0.5f, 0.5f},
                  Color(0, 1, 0, 1), {0, 1});
    world.AddQuad(nullptr, {}, Mat2D::TRS({-2, -2}, 0, {1, 1}), {1, 1}, {0.5f, 0.5f},
                  Color(0, 0, 1, 1), {0, -1});
    device_.BeginFrame(Color::Black());
    renderer.Draw(world, camera_.WorldToScreenMatrix());
    device_.EndFrame();
    Shoot();

    // The inside samples are two pixels or so from the corners, and the outside ones about three
    // pixels beyond the edges, which leaves room for rounding at the border.
    EXPECT_EQ(Pixel(140, 160), kRed);
    EXPECT_EQ(Pixel(102, 142), kRed);
    EXPECT_EQ(Pixel(178, 178), kRed);
    EXPECT_EQ(Pixel(97, 160), kBlack);
    EXPECT_EQ(Pixel(183, 160), kBlack);
    EXPECT_EQ(Pixel(140, 137), kBlack);
    EXPECT_EQ(Pixel(140, 183), kBlack);
    EXPECT_EQ(Pixel(10, 10), kBlack);
    // Blue was submitted last, but its order of -1 puts it beneath green with order 1.
    EXPECT_EQ(WorldPixel({-2, -2}), kGreen);
    EXPECT_EQ(renderer.Stats().commands, 3u);
}

TEST_F(RendererTest, ScrollingOffsetWrapsTheTexture) {
    SDL_Surface* strip = TwoColourStrip(8, kRed, kBlue);
    Texture tex = Texture::FromSurface(device_.Native(), strip, "strip");
    // The strip can go at once; the texture is drawn later without it.
    SDL_FreeSurface(strip);
    Renderer renderer(device_.Native(), nullptr);
    struct Case {
        // A fraction of the source width added to the sampling position. With 0.25, the sample at
        // 0.1 reads 0.35 (red), 0.4 reads 0.65 (blue), 0.6 reads 0.85 (blue), and 0.9 reads 1.15,
        // which wraps to 0.15 (red).
        float offset;
        Rgba at10, at40, at60, at90;  // samples at fractions of the quad's width
    };
    const Case cases[] = {
        {0.0f, kRed, kRed, kBlue, kBlue},
        {0.5f, kBlue, kBlue, kRed, kRed},
        {0.25f, kRed, kBlue, kBlue, kRed},
        {1.25f, kRed, kBlue, kBlue, kRed},   // whole turns drop out
        {-0.75f, kRed, kBlue, kBlue, kRed},  // negative offsets wrap the same way
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        DrawList world;
        // World x -2..2, y -1..1: 160 x 80 pixels.
        world.AddQuad(&tex, {0, 0, 8, 1}, Mat2D{}, {4, 2}, {0.5f, 0.5f}, Color::White(), {},
                      {c.offset, 0});
        device_.BeginFrame(Color::Black());
        renderer.Draw(world, camera_.WorldToScreenMatrix());
        device_.EndFrame();
        Shoot();
        // Turns a fraction of the width into world x: 0.1 becomes -1.6 and 0.9 becomes 1.6. The
        // samples avoid the colour changes at 0.25, 0.5 and 0.75.
        auto at = [&](float f) { return WorldPixel({-2 + 4 * f, 0}); };
        EXPECT_EQ(at(0.1f), c.at10);
        EXPECT_EQ(at(0.4f), c.at40);
        EXPECT_EQ(at(0.6f), c.at60);
        EXPECT_EQ(at(0.9f), c.at90);
    }
}

TEST_F(RendererTest, PicturesStayUprightInEverySpace) {
    // 1 x 8 texture: top half red, bottom half blue.
    SDL_Surface* column = SDL_CreateRGBSurfaceWithFormat(0, 1, 8, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 8; ++y) {
        // Rows are found through the pitch, which may be larger than the 4 bytes of a one-pixel
        // row.
        auto* p = static_cast<Uint8*>(column->pixels) + y * column->pitch;
        p[0] = y < 4 ? 255 : 0;
        p[1] = 0;
        p[2] = y < 4 ? 0 : 255;
        p[3] = 255;
    }
    Texture tex = Texture::FromSurface(device_.Native(), column, "column");
    SDL_FreeSurface(column);
    Renderer renderer(device_.Native(), nullptr);
    struct Case {
        const char* name;
        bool worldList;
        bool localYUp;  // content authored y-up, drawn through a y flip into pixels
    };
    const Case cases[] = {
        {"world list", true, true},
        {"pixel list", false, false},
        {"y-up content in a pixel list", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list(c.worldList);
        // A pixel list already holds screen coordinates, so nothing is left to convert.
        Mat2D toPixels = c.worldList ? camera_.WorldToScreenMatrix() : Mat2D{};
        // Centre of the screen, 80 x 160 pixels (2 x 4 world units).
        Mat2D place = c.worldList ? Mat2D{} : Mat2D{40, 0, 0, 40, kW / 2.0f, kH / 2.0f};
        if (c.localYUp && !c.worldList) {
            place.d = -40;  // the flip a UI puts between y-up content and pixels
            // The list has to know that its content is y-up. The negative scale above mirrors y,
            // and without this the picture would be treated like ordinary y-down content.
            list.SetLocalYUp(true);
        }
        list.AddQuad(&tex, {0, 0, 1, 8}, place, {2, 4}, {0.5f, 0.5f}, Color::White(), {});
        device_.BeginFrame(Color::Black());
        renderer.Draw(list, toPixels);
        device_.EndFrame();
        Shoot();
        // The quad covers y 120..280, so 40 pixels above and below the centre are the middles of
        // its two halves.
        EXPECT_EQ(Pixel(kW / 2, kH / 2 - 40), kRed) << "top half";
        EXPECT_EQ(Pixel(kW / 2, kH / 2 + 40), kBlue) << "bottom half";
    }
}

TEST_F(RendererTest, PolylineIsDrawnAlongItsPoints) {
    Renderer renderer(device_.Native(), nullptr);
    DrawList world;
    // An L shape, so both a horizontal and a vertical segment get sampled. The half width is 0.25.
    std::vector<Vec2> pts = {{-2, 0}, {0, 0}, {0, 2}};
    PolylineStyle style;
    style.startWidth = style.endWidth = 0.5f;
    style.startColor = style.endColor = Color(0, 1, 0, 1);
    world.AddPolyline(pts, style, {});
    device_.BeginFrame(Color::Black());
    renderer.Draw(world, camera_.WorldToScreenMatrix());
    device_.EndFrame();
    Shoot();
    EXPECT_EQ(WorldPixel({-1, 0}), kGreen);
    EXPECT_EQ(WorldPixel({0, 1}), kGreen);
    // This point is 0.15 beyond the end, inside the cap's radius of 0.25. A line cut off square at
    // its first point would leave it black.
    EXPECT_EQ(WorldPixel({-2.15f, 0}), kGreen) << "round cap";
    // Half a unit from the line, twice the half width.
    EXPECT_EQ(WorldPixel({-1, 0.5f}), kBlack);
    EXPECT_EQ(WorldPixel({1, 1}), kBlack);
}

TEST_F(RendererTest, ScreenshotToAnUnwritablePathFails) {
    // A completed frame leaves the missing folder as the reason for the failure.
    device_.BeginFrame(Color::Black());
    device_.EndFrame();
    EXPECT_FALSE(device_.SaveScreenshot(Path("no-such-dir/shot.png")));
}

// ---------------------------------------------------------------------------
// Textures and atlases

TEST_F(RendererTest, MissingImageBecomesAPlaceholder) {
    Texture t = Texture::Load(device_.Native(), Path("missing.png"));
    // A failed load still yields a drawable texture, 64 pixels wide, and the flag is how callers
    // can tell it from a real image.
    EXPECT_TRUE(t.IsPlaceholder());
    EXPECT_NE(t.Native(), nullptr);
    EXPECT_EQ(t.Width(), 64);
}

TEST_F(RendererTest, AtlasRegionsFromJson) {
    SDL_Surface* strip = TwoColourStrip(16, kRed, kGreen);
    // The image must be on disk before the atlas is loaded, because the JSON refers to it by name.
    // IMG_SavePNG returns 0 on success.
    ASSERT_EQ(IMG_SavePNG(strip, Path("strip.png").c_str()), 0);
    SDL_FreeSurface(strip);
    std::ofstream(Path("strip.json")) << R"({
        "image": "strip.png",
        "regions": {
            "red":     {"x": 0, "y": 0, "w": 8, "h": 1},
            "green":   {"x": 8, "y": 0, "w": 8, "h": 1, "pivot": [0, 1]},
            "typo":    {"x": "8", "y": 0, "w": 8, "h": 1},
            "outside": {"x": 12, "y": 0, "w": 8, "h": 1},
            "empty":   {"x": 0, "y": 0, "w": 0, "h": 1}
        }
    })";
    TextureAtlas atlas;
    ASSERT_TRUE(atlas.Load(device_.Native(), Path("strip.json")));
    // Only "red" and "green" remain. "typo" has a string for x, "outside" ends at 12 + 8 = 20 in
    // an image 16 wide, and "empty" has no width. One bad region does not make the whole load
    // fail.
    EXPECT_EQ(atlas.RegionCount(), 2u) << "bad regions are skipped";
    ASSERT_NE(atlas.Find("green"), nullptr);
    Sprite green = atlas.GetSprite("green");
    EXPECT_EQ(green.src, (Rect{8, 0, 8, 1}));
    EXPECT_EQ(green.pivot, (Vec2{0, 1}));
    EXPECT_FALSE(atlas.GetSprite("nope").Valid());

    // The form skeleton and particle code hands over: region name, transform, size.
    Renderer renderer(device_.Native(), nullptr);
    DrawList world;
    world.AddRegion(atlas, "green", Mat2D::TRS({0, 0}, 0, {1, 1}), 2, 2, Color::White(), {});
    world.AddRegion(atlas, "nope", Mat2D{}, 2, 2, Color::White(), {});
    // The unknown name adds no command, so a misspelt region is simply not drawn.
    EXPECT_EQ(world.Size(), 1u);
    device_.BeginFrame(Color::Black());
    renderer.Draw(world, camera_.WorldToScreenMatrix());
    device_.EndFrame();
    Shoot();
    // Pivot (0, 1) is the top-left corner: the quad hangs right and down from the origin.
    EXPECT_EQ(WorldPixel({1, -1}), kGreen);
    EXPECT_EQ(WorldPixel({-1, -1}), kBlack);
    EXPECT_EQ(WorldPixel({1, 1}), kBlack);
}

TEST_F(RendererTest, BrokenAtlasDocuments) {
    struct Case {
        const char* name;
        const char* text;
        // Whether the document itself is accepted. A missing image does not reject it, so ok and
        // placeholder can both be true; a malformed document or a forbidden path gives false.
        bool ok;
        bool placeholder;
    };
    const Case cases[] = {
        {"not JSON", "{ image: ", false, true},
        {"no image", R"({"regions": {}})", false, true},
        {"image missing on disk",
         R"({"image": "gone.png", "regions": {"a": {"x":0,"y":0,"w":1,"h":1}}})", true, true},
        {"regions not an object", R"({"image": "gone.png", "regions": []})", false, true},
        // The image lies beside the atlas or below it; nothing else on the machine is opened.
        {"image above the atlas folder", R"({"image": "../x.png", "regions": {}})", false, true},
        {"image by absolute path", R"({"image": "/etc/passwd", "regions": {}})", false, true},
        // A FIFO would block the image decoder: it is refused like any non-file.
        {"image is a FIFO", R"({"image": "fifo.png", "regions": {}})", true, true},
    };
    // The FIFO has to exist before the loop, otherwise its case would only repeat the one for a
    // missing file.
    ASSERT_EQ(mkfifo((dir_ / "fifo.png").c_str(), 0600), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextureAtlas atlas;
        EXPECT_EQ(atlas.LoadFromText(device_.Native(), c.text, dir_.string(), "test.json"), c.ok);
        // Even a rejected document must leave a texture behind, so code that draws from the atlas
        // has something to use.
        ASSERT_NE(atlas.GetTexture(), nullptr);
        EXPECT_EQ(atlas.GetTexture()->IsPlaceholder(), c.placeholder);
    }
    // A region of a missing image shows the whole placeholder, not a sliver of it.
    TextureAtlas atlas;
    // Index 2 is the "image missing on disk" row, the one with a region named "a". Inserting or
    // moving rows above it means changing this index.
    atlas.LoadFromText(device_.Native(), cases[2].text, dir_.string(), "test.json");
    // The document asks for a 1 x 1 region, but the source becomes the full 64 x 64 placeholder.
    EXPECT_EQ(atlas.GetSprite("a").src, (Rect{0, 0, 64, 64}));
}

// ---------------------------------------------------------------------------
// Text

class TextTest : public RenderFixture {
  protected:
    // Counts bright pixels in a rectangle whose right and bottom edges are excluded. Clamping to
    // the screen keeps Pixel within the picture, so callers may pass a rectangle that extends past
    // it. The threshold of 64 ignores the faint edges of antialiased glyphs.
    int Lit(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(kH, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(kW, x1); ++x)
                if (Pixel(x, y).r > 64) ++n;
        return n;
    }
};

TEST_F(TextTest, MeasureAndDrawAreCachedAndAligned) {
    TextRenderer text(device_.Native());
    Vec2 size = text.Measure(kFontRegular, 24, "Hello");
    EXPECT_GT(size.x, 20);
    EXPECT_GT(size.y, 20);
    Vec2 twoLines = text.Measure(kFontRegular, 24, "Hello\nHello");
    // The second line repeats the first, so the width stays the same and only the height doubles.
    EXPECT_FLOAT_EQ(twoLines.x, size.x);
    EXPECT_FLOAT_EQ(twoLines.y, 2 * size.y);

    Renderer renderer(device_.Native(), &text);
    DrawList ui(false);  // pixels, y down
    TextStyle style;
    style.size = 24;
    style.hAlign = HAlign::Left;
    style.vAlign = VAlign::Top;
    for (int frame = 0; frame < 3; ++frame) {
        // The list is rebuilt each frame as a real screen would do it, so reuse has to come from
        // the text cache and not from the list.
        ui.Clear();
        ui.AddText("Hello", style, Mat2D::TRS({20, 100}, 0, {1, 1}), {});
        device_.BeginFrame(Color::Black());
        renderer.Draw(ui, Mat2D{});
        device_.EndFrame();
        text.EndFrame();
    }
    // The count includes the Measure calls above. The two-line string was measured but not drawn,
    // so measuring must not rasterise it.
    EXPECT_EQ(text.RasterizeCount(), 1u) << "the same label must not be rasterised each frame";
    Shoot();
    // The anchor is (20,100), and the measured size marks the area where the glyphs should appear.
    EXPECT_GT(Lit(20, 100, 20 + static_cast<int>(size.x), 100 + static_cast<int>(size.y)), 30);
    EXPECT_EQ(Lit(0, 0, kW, 100), 0) << "top-aligned text lies below its anchor";
    EXPECT_EQ(Lit(0, 0, 20, kH), 0) << "left-aligned text lies right of its anchor";
}

TEST_F(TextTest, WorldTextAlignsOnScreenTheSameWay) {
    TextRenderer text(device_.Native());
    Renderer renderer(device_.Native(), &text);
    struct Case {
        HAlign h;
        VAlign v;
        // Sides of the anchor where glyphs are expected. Left alignment puts the text to the right
        // of the anchor, and top alignment puts it below on screen, although world y points up.
        bool litLeft, litRight, litAbove, litBelow;
    };
    const Case cases[] = {
        {HAlign::Left, VAlign::Top, false, true, false, true},
        {HAlign::Right, VAlign::Bottom, true, false, true, false},
        {HAlign::Center, VAlign::Middle, true, true, true, true},
    };
    for (const auto& c : cases) {
        DrawList world;
        TextStyle style;
        style.size = 0.6f;  // world units: 24 px at 40 px per unit
        style.hAlign = c.h;
        style.vAlign = c.v;
        world.AddText("Wow", style, Mat2D{}, {});
        device_.BeginFrame(Color::Black());
        renderer.Draw(world, camera_.WorldToScreenMatrix());
        device_.EndFrame();
        Shoot();
        const int cx = kW / 2, cy = kH / 2;
        // The anchor is the screen centre, (100,200). Columns 99 and 100 and rows 199 and 200 are
        // left out, so a glyph edge touching the anchor does not count for either side.
        EXPECT_EQ(Lit(0, 0, cx - 1, kH) > 0, c.litLeft);
        EXPECT_EQ(Lit(cx + 1, 0, kW, kH) > 0, c.litRight);
        EXPECT_EQ(Lit(0, 0, kW, cy - 1) > 0, c.litAbove);
        EXPECT_EQ(Lit(0, cy + 1, kW, kH) > 0, c.litBelow);
    }
}

TEST_F(TextTest, LinkRangesGiveRectangles) {
    TextRenderer text(device_.Native());
    const std::string label = "Read the terms\nand the privacy policy";
    const TextRange ranges[] = {
        {9, 14}, {9, 18}, {31, 100}};  // "terms", "terms\nand", "policy" (clamped)
    std::vector<std::pair<size_t, Rect>> rects;
    text.RangeRects(kFontRegular, 20, label, HAlign::Left, ranges, rects);
    // Three ranges give four rectangles because the second one crosses the line break. The first
    // member of each pair is the index of its range. This check must stop the test, as the lines
    // below index the vector.
    ASSERT_EQ(rects.size(), 4u);
    Vec2 firstLine = text.Measure(kFontRegular, 20, "Read the terms");
    Vec2 full = text.Measure(kFontRegular, 20, label);
    // "terms" ends the first line.
    EXPECT_EQ(rects[0].first, 0u);
    EXPECT_GT(rects[0].second.x, 0);
    // Left-aligned text starts at 0, so the right edge of "terms" should equal the measured width
    // of its line, with a pixel allowed for rounding.
    EXPECT_NEAR(rects[0].second.x + rects[0].second.w, firstLine.x, 1.0f);
    EXPECT_FLOAT_EQ(rects[0].second.y, 0);
    // A range across the line break: one rectangle on each line.
    EXPECT_EQ(rects[1].first, 1u);
    EXPECT_EQ(rects[2].first, 1u);
    EXPECT_FLOAT_EQ(rects[2].second.x, 0);
    EXPECT_GT(rects[2].second.y, 0);
    // "policy" ends the widest line.
    EXPECT_EQ(rects[3].first, 2u);
    // The end value 100 exceeds the label's 37 characters and is cut back to 37, so the rectangle
    // ends with the text.
    EXPECT_NEAR(rects[3].second.x + rects[3].second.w, full.x, 1.0f);
}

TEST_F(TextTest, IdleLabelsAreDropped) {
    TextRenderer text(device_.Native());
    ASSERT_NE(text.Get(kFontRegular, 20, "Shown once", HAlign::Left).texture, nullptr);
    ASSERT_NE(text.Get(kFontRegular, 20, "Every frame", HAlign::Left).texture, nullptr);
    for (int frame = 0; frame < 300; ++frame) {
        // Asking for the label renews it, while "Shown once" is not requested again and ages with
        // each EndFrame.
        text.Get(kFontRegular, 20, "Every frame", HAlign::Left);
        text.EndFrame(120);
    }
    EXPECT_EQ(text.CachedLabels(), 1u);
    // One rasterisation for each label: the renewed one was kept for all 300 frames, and dropping
    // the other does not lower the count.
    EXPECT_EQ(text.RasterizeCount(), 2u);
}

TEST_F(TextTest, MissingFontFallsBackToTheRegularFace) {
    TextRenderer text(device_.Native());
    FontId broken = text.AddFont(Path("no-such-font.ttf"));
    // AddFont still returns an id that can be used, and equal sizes show that the regular face
    // stands in for the missing file.
    EXPECT_EQ(text.Measure(broken, 30, "Fallback"), text.Measure(kFontRegular, 30, "Fallback"));
    EXPECT_NE(text.Get(broken, 30, "Fallback", HAlign::Center).texture, nullptr);
}

}  // namespace
}  // namespace hw::test
