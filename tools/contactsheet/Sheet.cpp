/*
 * Does the picture work: shrinks screenshots to cell size, lays them out in a grid with captions,
 * and writes PNG files. ScaleToFit prepares one picture at a time, and ComposeSheet later places
 * the prepared pictures using the rectangles from SheetLayout. The size and position functions
 * share the same cell and gap arithmetic, so a change to one must be made in the others, or cells
 * would fall outside the sheet.
 */
#include "Sheet.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <system_error>

namespace contactsheet {

namespace {

namespace fs = std::filesystem;

constexpr int kCaptionFirstLineOffset = 6;  // below the picture, in pixels
constexpr int kProblemStripeHeight = 3;     // marks a failed cell even where no font is at hand

// SDL_FillRect wants a colour packed in the surface's own pixel format.
Uint32 Map(SDL_Surface* s, SDL_Color c) {
    return SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
}

// Drops whole UTF-8 characters from the end until the text (with an ellipsis) fits.
std::string FitText(TTF_Font* font, const std::string& text, int width) {
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 && w <= width) return text;
    std::string cut = text;
    while (!cut.empty()) {
        // Continuation bytes first, then the lead byte: never half a character.
        while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80)
            cut.pop_back();
        // With "é" (bytes C3 A9) at the end, the loop above drops A9 and this drops C3.
        if (!cut.empty()) cut.pop_back();
        // The ellipsis is measured along with the text, so the result fits as a whole. Once all
        // text is cut away, the ellipsis alone is tried.
        std::string candidate = cut + "\xE2\x80\xA6";  // U+2026, an ellipsis
        if (TTF_SizeUTF8(font, candidate.c_str(), &w, &h) == 0 && w <= width) return candidate;
    }
    // Not even the ellipsis fits, or the text could not be measured.
    return "";
}

// Returns the height used.
int DrawLine(SDL_Surface* sheet, TTF_Font* font, const std::string& text, SDL_Color color, int x,
             int y, int width) {
    // An empty text still takes up a line, so a level without a name keeps its problem on the
    // third line. Without a font there is no line height, hence 0.
    if (!font || text.empty()) return font ? TTF_FontLineSkip(font) : 0;
    std::string fitted = FitText(font, text, width);
    if (fitted.empty()) return TTF_FontLineSkip(font);
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, fitted.c_str(), color);
    if (line) {
        // Blending keeps the sheet's background visible around the glyphs.
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_BLEND);
        SDL_Rect dst{x, y, line->w, line->h};
        SDL_BlitSurface(line, nullptr, sheet, &dst);
        SDL_FreeSurface(line);
    }
    return TTF_FontLineSkip(font);
}

}  // namespace

// Division rounded up: 7 cells in 6 columns give (7 + 5) / 6 = 2 rows.
int SheetLayout::Rows(int count) const {
    if (count <= 0 || columns <= 0) return 0;
    return (count + columns - 1) / columns;
}

// A sheet with fewer cells than columns is only as wide as its cells: by default 2 cells need 2 *
// 270 + 3 * 8 = 564 pixels. No cells count as one, so the surface never has zero width.
int SheetLayout::SheetWidth(int count) const {
    int cols = std::min(std::max(count, 1), columns);
    return cols * cellWidth + (cols + 1) * gap;
}

// By default 7 cells need 2 * (480 + 64) + 3 * 8 = 1112 pixels, with a gap above, between and
// below the rows.
int SheetLayout::SheetHeight(int count) const {
    int rows = std::max(Rows(count), 1);
    return rows * (cellHeight + captionHeight) + (rows + 1) * gap;
}

// Needs columns above zero. By default index 7 is column 1 of row 1, at x = 8 + 278 = 286 and y =
// 8 + 552 = 560.
SDL_Rect SheetLayout::PictureRect(int index) const {
    int col = index % columns, row = index / columns;
    return SDL_Rect{gap + col * (cellWidth + gap), gap + row * (cellHeight + captionHeight + gap),
                    cellWidth, cellHeight};
}

SDL_Rect SheetLayout::CaptionRect(int index) const {
    SDL_Rect p = PictureRect(index);
    return SDL_Rect{p.x, p.y + p.h, cellWidth, captionHeight};
}

SurfacePtr ScaleToFit(SDL_Surface* source, int width, int height) {
    if (!source || width <= 0 || height <= 0 || source->w <= 0 || source->h <= 0) return nullptr;
    // RGBA32 fixes the byte order as R, G, B, A on any machine, so the loops below can address
    // channels by byte and find alpha at index 3.
    SurfacePtr src(SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0));
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!src || !out) return nullptr;
    SDL_FillRect(out.get(), nullptr, Map(out.get(), kSheetBackground));

    // Fit the whole picture, keeping its shape; integer arithmetic keeps it exact.
    long long sw = src->w, sh = src->h;
    // Tries the full width first, then the full height if that is too tall. A 1000x2000 picture in
    // a 270x480 cell would be 540 high, so it becomes 240x480 with 15 pixels free on each side.
    int dw = width, dh = static_cast<int>(sh * width / sw);
    if (dh > height) {
        dh = height;
        dw = static_cast<int>(sw * height / sh);
    }
    // A very flat or thin picture can round down to zero, which the loops below would divide by:
    // 5000x1 at width 270 gives height 0.
    dw = std::max(dw, 1);
    dh = std::max(dh, 1);
    int ox = (width - dw) / 2, oy = (height - dh) / 2;

    SDL_LockSurface(src.get());
    SDL_LockSurface(out.get());
    const auto* sp = static_cast<const std::uint8_t*>(src->pixels);
    auto* dp = static_cast<std::uint8_t*>(out->pixels);
    for (int y = 0; y < dh; ++y) {
        // Each target row covers source rows y0 up to but not including y1: from 1920 to 480 rows,
        // row 1 covers 4 to 7. When enlarging, the range can come out empty, so at least one row
        // is taken and n is never zero.
        int y0 = static_cast<int>(y * sh / dh);
        int y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sh / dh));
        for (int x = 0; x < dw; ++x) {
            int x0 = static_cast<int>(x * sw / dw);
            int x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sw / dw));
            std::uint64_t sum[4] = {0, 0, 0, 0};
            for (int yy = y0; yy < y1; ++yy) {
                const std::uint8_t* row = sp + yy * src->pitch;
                for (int xx = x0; xx < x1; ++xx)
                    for (int c = 0; c < 4; ++c) sum[c] += row[xx * 4 + c];
            }
            std::uint64_t n = static_cast<std::uint64_t>(x1 - x0) * (y1 - y0);
            std::uint8_t* px = dp + (oy + y) * out->pitch + (ox + x) * 4;
            // Screenshots are opaque; a translucent one is shown over the sheet's colour.
            std::uint8_t bg[4] = {kSheetBackground.r, kSheetBackground.g, kSheetBackground.b, 255};
            // Adding half of n rounds the average to the nearest value instead of down.
            std::uint64_t a = (sum[3] + n / 2) / n;
            for (int c = 0; c < 3; ++c) {
                std::uint64_t v = (sum[c] + n / 2) / n;
                // Mixes the colour with the background by alpha, where 127 makes the division by
                // 255 round. At alpha 255 the background term is zero and v comes out unchanged.
                px[c] = static_cast<std::uint8_t>((v * a + bg[c] * (255 - a) + 127) / 255);
            }
            px[3] = 255;
        }
    }
    SDL_UnlockSurface(out.get());
    SDL_UnlockSurface(src.get());
    return out;
}

SurfacePtr ComposeSheet(const std::vector<SheetCell>& cells, const SheetLayout& layout,
                        TTF_Font* font, std::string& error) {
    int count = static_cast<int>(cells.size());
    SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(
        0, layout.SheetWidth(count), layout.SheetHeight(count), 32, SDL_PIXELFORMAT_RGBA32));
    if (!sheet) {
        error = std::string("cannot make the sheet surface: ") + SDL_GetError();
        return nullptr;
    }
    SDL_FillRect(sheet.get(), nullptr, Map(sheet.get(), kSheetBackground));
    for (int i = 0; i < count; ++i) {
        const SheetCell& cell = cells[i];
        SDL_Rect pic = layout.PictureRect(i);
        if (cell.picture) {
            // Copies the pixels as they are, instead of mixing them with the sheet by alpha.
            SDL_SetSurfaceBlendMode(cell.picture.get(), SDL_BLENDMODE_NONE);
            // SDL_BlitScaled writes the clipped rectangle back into its argument, so it gets a
            // copy.
            SDL_Rect dst = pic;
            SDL_BlitScaled(cell.picture.get(), nullptr, sheet.get(), &dst);
        } else {
            SDL_FillRect(sheet.get(), &pic, Map(sheet.get(), kBlankCell));
        }
        SDL_Rect cap = layout.CaptionRect(i);
        bool bad = !cell.problem.empty();
        if (bad) {
            // Fills the top 3 rows of the caption; text starts 6 rows down and so stays clear of
            // it.
            SDL_Rect stripe{cap.x, cap.y, cap.w, kProblemStripeHeight};
            SDL_FillRect(sheet.get(), &stripe, Map(sheet.get(), kProblemColor));
        }
        SDL_Color color = bad ? kProblemColor : kCaptionColor;
        // Clip so a tall font never spills into the next row's picture.
        SDL_SetClipRect(sheet.get(), &cap);
        int y = cap.y + kCaptionFirstLineOffset;
        // Two pixels are left free on each side, hence the 4 taken off the width. Each call
        // returns the height it used, which moves y to the next line.
        y += DrawLine(sheet.get(), font, cell.fileName, color, cap.x + 2, y, cap.w - 4);
        y += DrawLine(sheet.get(), font, cell.levelName, color, cap.x + 2, y, cap.w - 4);
        if (bad) DrawLine(sheet.get(), font, cell.problem, color, cap.x + 2, y, cap.w - 4);
        // The clip also applies to fills and blits, so leaving it set would cut off the next
        // cell's picture.
        SDL_SetClipRect(sheet.get(), nullptr);
    }
    return sheet;
}

bool SavePngAtomically(SDL_Surface* surface, const fs::path& path, std::string& error) {
    fs::path tmp = path;
    // Appending gives "a.png.tmp" in the same folder, hence normally on the same filesystem, which
    // the rename needs. An existing picture is replaced only at that point.
    tmp += ".tmp";
    if (IMG_SavePNG(surface, tmp.string().c_str()) != 0) {
        error = path.string() + ": cannot write: " + IMG_GetError();
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        // The message is built before the clean-up, because remove overwrites ec.
        error = path.string() + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace contactsheet
