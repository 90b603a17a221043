#pragma once
// Fonts and rasterised labels. A label is rendered once per (font, pixel size,
// alignment, string) in white and kept as a texture; colour is applied when drawing,
// so a label drawn every frame, in any colour, is rasterised once. Entries unused
// for a while are dropped by EndFrame(). Lines are split at '\n'.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawTypes.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace hw {

class TextRenderer {
  public:
    static constexpr const char* kDefaultRegularPath =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kDefaultBoldPath =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 512;

    /// Registers the regular and bold default faces. `renderer` may be null for
    /// measuring only.
    explicit TextRenderer(SDL_Renderer* renderer);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// Registers a font file. A file that cannot be opened logs one line and the id
    /// then draws with the regular face.
    FontId AddFont(const std::string& path);

    /// Size in pixels of `text` at `pixelSize` (width of the widest line, line skip
    /// times the number of lines). Without any usable font: an estimate.
    Vec2 Measure(FontId font, int pixelSize, std::string_view text);
    /// Rectangles (pixels, origin at the text's top-left, y down) covering each range
    /// of `text` as laid out with `align`; a range over several lines gives one
    /// rectangle per line. Appended to `out` with, per range, the index of the range.
    void RangeRects(FontId font, int pixelSize, std::string_view text, HAlign align,
                    std::span<const TextRange> ranges, std::vector<std::pair<size_t, Rect>>& out);

    struct Label {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    /// The cached white texture of a label, rasterised on first use; null texture
    /// when nothing can be drawn.
    Label Get(FontId font, int pixelSize, std::string_view text, HAlign align);

    /// Advances the cache clock; drops labels not drawn for `maxIdleFrames` frames.
    void EndFrame(int maxIdleFrames = 120);
    size_t CachedLabels() const { return labels_.size(); }
    /// How many labels were rasterised so far (for tests and profiling).
    uint64_t RasterizeCount() const { return rasterized_; }

  private:
    struct Face {
        std::string path;
        bool ok = false;
        std::unordered_map<int, TTF_Font*> sizes;  // opened per pixel size
    };
    struct Key {
        FontId font;
        int size;
        HAlign align;
        std::string text;
    };
    struct KeyView {
        FontId font;
        int size;
        HAlign align;
        std::string_view text;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(const KeyView& k) const;
        size_t operator()(const Key& k) const {
            return (*this)(KeyView{k.font, k.size, k.align, k.text});
        }
    };
    struct KeyEq {
        using is_transparent = void;
        static KeyView V(const Key& k) { return {k.font, k.size, k.align, k.text}; }
        static KeyView V(const KeyView& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            KeyView x = V(a), y = V(b);
            return x.font == y.font && x.size == y.size && x.align == y.align && x.text == y.text;
        }
    };
    struct Entry {
        Label label;
        uint64_t lastUsed = 0;
    };

    TTF_Font* FontFor(FontId font, int pixelSize);
    // Line widths of `text` into lineWidths_; returns the line skip, or 0 without a font.
    int LayoutLines(TTF_Font* f, std::string_view text);

    SDL_Renderer* renderer_;
    bool ttfOk_ = false;
    std::vector<Face> faces_;
    std::unordered_map<Key, Entry, KeyHash, KeyEq> labels_;
    uint64_t frame_ = 0;
    uint64_t rasterized_ = 0;
    std::string scratch_;  // NUL-terminated copies for SDL_ttf
    std::vector<int> lineWidths_;
    std::vector<std::string_view> lines_;
};

}  // namespace hw
