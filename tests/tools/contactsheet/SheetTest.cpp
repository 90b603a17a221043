// The contact sheet picture: where cells go, how screenshots shrink into them, and how a
// caption shows a level that failed.

#include "Sheet.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "engine/render/TextRenderer.h"

namespace {

using contactsheet::SheetCell;
using contactsheet::SheetLayout;
using contactsheet::SurfacePtr;

SurfacePtr Filled(int w, int h, SDL_Color c) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    return s;
}

SDL_Color At(SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return SDL_Color{p[0], p[1], p[2], p[3]};
}

bool Same(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

int CountIn(SDL_Surface* s, SDL_Rect r, const std::function<bool(SDL_Color)>& match) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) n += match(At(s, x, y)) ? 1 : 0;
    return n;
}

bool IsRed(SDL_Color c) {
    return c.r > 150 && c.g < 110 && c.b < 110;
}
bool IsLight(SDL_Color c) {
    return c.r > 150 && c.g > 150 && c.b > 150;
}

TEST(SheetLayout, PlacesCellsInRowsWithGapsAndCaptions) {
    SheetLayout l;
    l.columns = 3;
    l.cellWidth = 10;
    l.cellHeight = 20;
    l.captionHeight = 6;
    l.gap = 2;
    struct Case {
        int index, x, y;
    };
    // A row is gap + picture + caption tall; a column gap + width wide.
    const Case cases[] = {{0, 2, 2}, {1, 14, 2}, {2, 26, 2}, {3, 2, 30}, {7, 14, 58}};
    for (const Case& c : cases) {
        SDL_Rect p = l.PictureRect(c.index);
        EXPECT_EQ(p.x, c.x) << "cell " << c.index;
        EXPECT_EQ(p.y, c.y) << "cell " << c.index;
        EXPECT_EQ(p.w, 10);
        EXPECT_EQ(p.h, 20);
        SDL_Rect cap = l.CaptionRect(c.index);
        EXPECT_EQ(cap.x, p.x);
        EXPECT_EQ(cap.y, p.y + p.h) << "the caption sits right under its picture";
        EXPECT_EQ(cap.h, 6);
    }
    // Seven cells: three rows, and the sheet ends one gap after the last caption.
    EXPECT_EQ(l.Rows(7), 3);
    EXPECT_EQ(l.SheetWidth(7), 3 * 10 + 4 * 2);
    EXPECT_EQ(l.SheetHeight(7), 3 * 26 + 4 * 2);
    SDL_Rect last = l.CaptionRect(6);
    EXPECT_EQ(last.y + last.h + l.gap, l.SheetHeight(7));
    // A short list is only as wide as its cells; an empty one still makes a picture.
    EXPECT_EQ(l.SheetWidth(2), 2 * 10 + 3 * 2);
    EXPECT_GT(l.SheetWidth(0), 0);
    EXPECT_GT(l.SheetHeight(0), 0);
}

TEST(ScaleToFit, AveragesSoThinLinesSurviveAndKeepsTheShape) {
    // A portrait 8x16 picture, black with a one-pixel white column at x = 5.
    SurfacePtr src = Filled(8, 16, {0, 0, 0, 255});
    SDL_Rect line{5, 0, 1, 16};
    SDL_FillRect(src.get(), &line, SDL_MapRGBA(src->format, 255, 255, 255, 255));

    // Into a square cell: half as wide and tall, centred, the sides filled with the background.
    SurfacePtr out = contactsheet::ScaleToFit(src.get(), 8, 8);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->w, 8);
    ASSERT_EQ(out->h, 8);
    for (int y = 0; y < 8; ++y) {
        EXPECT_TRUE(Same(At(out.get(), 0, y), contactsheet::kSheetBackground)) << "y " << y;
        EXPECT_TRUE(Same(At(out.get(), 7, y), contactsheet::kSheetBackground)) << "y " << y;
        // Target x = 2 + 5 / 2 = 4 covers source columns 4 and 5: half white.
        SDL_Color c = At(out.get(), 4, y);
        EXPECT_NEAR(c.r, 128, 1) << "the line shows as grey, not dropped, at y " << y;
        EXPECT_EQ(At(out.get(), 3, y).r, 0);
        EXPECT_EQ(At(out.get(), 4, y).a, 255);
    }
    EXPECT_FALSE(contactsheet::ScaleToFit(nullptr, 8, 8));
    EXPECT_FALSE(contactsheet::ScaleToFit(src.get(), 0, 8));
}

class SheetWithFont : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        font_ = TTF_OpenFont(hw::TextRenderer::kDefaultRegularPath, 14);
        ASSERT_NE(font_, nullptr) << TTF_GetError();
    }
    void TearDown() override {
        if (font_) TTF_CloseFont(font_);
        TTF_Quit();
    }
    TTF_Font* font_ = nullptr;
};

TEST_F(SheetWithFont, DrawsPicturesCaptionsAndFailedCellsInRed) {
    SheetLayout l;
    l.columns = 2;
    l.cellWidth = 120;
    l.cellHeight = 60;
    l.captionHeight = 60;
    l.gap = 4;
    const SDL_Color green{40, 200, 60, 255};
    std::vector<SheetCell> cells;
    cells.push_back({"level_001.json", "First steps", "", Filled(120, 60, green)});
    cells.push_back({"level_002.json", "", "start run failed", nullptr});
    cells.push_back({"level_003.json", "A name far too long to fit in one narrow cell at all", "",
                     Filled(120, 60, green)});
    std::string error;
    SurfacePtr sheet = contactsheet::ComposeSheet(cells, l, font_, error);
    ASSERT_TRUE(sheet) << error;
    EXPECT_EQ(sheet->w, l.SheetWidth(3));
    EXPECT_EQ(sheet->h, l.SheetHeight(3));

    SDL_Rect p0 = l.PictureRect(0), p1 = l.PictureRect(1), p2 = l.PictureRect(2);
    EXPECT_TRUE(Same(At(sheet.get(), p0.x + 60, p0.y + 30), green));
    EXPECT_TRUE(Same(At(sheet.get(), p2.x, p2.y), green)) << "third cell starts the second row";
    EXPECT_TRUE(Same(At(sheet.get(), p1.x + 60, p1.y + 30), contactsheet::kBlankCell))
        << "a failed run has no picture";
    EXPECT_TRUE(Same(At(sheet.get(), p0.x - 1, p0.y), contactsheet::kSheetBackground));

    for (int i : {0, 2}) {
        SDL_Rect cap = l.CaptionRect(i);
        EXPECT_GT(CountIn(sheet.get(), cap, IsLight), 20) << "caption " << i << " has text";
        EXPECT_EQ(CountIn(sheet.get(), cap, IsRed), 0) << "caption " << i << " is not red";
    }
    SDL_Rect bad = l.CaptionRect(1);
    EXPECT_GT(CountIn(sheet.get(), bad, IsRed), bad.w) << "the failed cell's caption is red";
    EXPECT_EQ(CountIn(sheet.get(), bad, IsLight), 0);
    // The long name is cut to the cell: nothing spills into the gap beside it.
    SDL_Rect gapRight{l.CaptionRect(2).x + l.cellWidth, l.CaptionRect(2).y, l.gap, l.captionHeight};
    EXPECT_EQ(CountIn(sheet.get(), gapRight, IsLight), 0);
}

}  // namespace
