#pragma once
// The contact sheet picture: a grid of level screenshots scaled down into equal cells, each
// with a caption below it (file name, level name, and what went wrong, in red, when the run
// failed). Layout is pure arithmetic so it can be checked without any picture.

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace contactsheet {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

/// Grid geometry in pixels. Cells run left to right, then top to bottom; `gap` separates
/// cells from each other and from the sheet's border.
struct SheetLayout {
    int columns = 6;
    int cellWidth = 270;
    int cellHeight = 480;    ///< the picture part of a cell
    int captionHeight = 64;  ///< below the picture: up to three lines of text
    int gap = 8;

    int Rows(int count) const;
    int SheetWidth(int count) const;
    int SheetHeight(int count) const;
    /// Where cell `index`'s picture goes.
    SDL_Rect PictureRect(int index) const;
    /// The caption strip under cell `index`'s picture.
    SDL_Rect CaptionRect(int index) const;
};

struct SheetCell {
    std::string fileName;   ///< first caption line
    std::string levelName;  ///< second caption line
    std::string problem;    ///< empty when all went well; else shown, and the caption is red
    SurfacePtr picture;     ///< already the cell's size (see ScaleToFit); null: a blank cell
};

/// Caption colours, exposed so tests can look for them.
inline constexpr SDL_Color kCaptionColor{235, 235, 235, 255};
inline constexpr SDL_Color kProblemColor{235, 50, 50, 255};
inline constexpr SDL_Color kSheetBackground{28, 28, 32, 255};
inline constexpr SDL_Color kBlankCell{72, 72, 78, 255};

/// An RGBA32 copy of `source` of exactly `width` x `height`: the picture shrunk (or grown)
/// keeping its shape, centred, the rest filled with the sheet background. Shrinking averages
/// every source pixel a target pixel covers, so thin lines stay visible instead of vanishing
/// as they would with nearest-pixel scaling. Null when `source` is null or a size is not
/// positive.
SurfacePtr ScaleToFit(SDL_Surface* source, int width, int height);

/// Draws every cell. `font` may be null (no captions drawn; the red problem frame still shows).
/// Null with `error` set when the sheet surface cannot be made.
SurfacePtr ComposeSheet(const std::vector<SheetCell>& cells, const SheetLayout& layout,
                        TTF_Font* font, std::string& error);

/// Writes `surface` as PNG to `path` through a temporary file beside it, renamed into place,
/// so a failed write never leaves a truncated picture under the final name.
bool SavePngAtomically(SDL_Surface* surface, const std::filesystem::path& path, std::string& error);

}  // namespace contactsheet
