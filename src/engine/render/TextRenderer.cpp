/*
 * Turns strings into textures and measures them, caching opened fonts per face and pixel size, and
 * finished labels per font, size, alignment and text. Drawing goes through Get, which rasterises
 * on a miss; layout code uses Measure and RangeRects, which share the line splitting in
 * LayoutLines. Sizes are clamped the same way at each entry, so measuring and drawing agree.
 * EndFrame advances the frame counter that decides when unused labels are dropped.
 */
#include "engine/render/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace hw {

size_t TextRenderer::KeyHash::operator()(const KeyView& k) const {
    size_t h = std::hash<std::string_view>{}(k.text);
    // The multiplication spreads small font ids over the whole word, and the shift keeps the size
    // clear of the low bits that hold the alignment.
    h ^= (static_cast<size_t>(k.font) * 0x9E3779B97F4A7C15ull) +
         (static_cast<size_t>(k.size) << 8) + static_cast<size_t>(k.align);
    return h;
}

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    ttfOk_ = TTF_Init() == 0;
    if (!ttfOk_) spdlog::error("text: TTF_Init failed: {}; text will not be drawn", TTF_GetError());
    // These two take ids 0 and 1, and FontFor relies on that when it looks for a fallback.
    AddFont(kDefaultRegularPath);
    AddFont(kDefaultBoldPath);
}

// Has to run while the SDL renderer still exists, since destroying a renderer also frees its
// textures. Fonts are closed before TTF_Quit for a similar reason.
TextRenderer::~TextRenderer() {
    for (auto& [key, entry] : labels_)
        if (entry.label.texture) SDL_DestroyTexture(entry.label.texture);
    for (auto& face : faces_)
        for (auto& [size, font] : face.sizes) TTF_CloseFont(font);
    if (ttfOk_) TTF_Quit();
}

FontId TextRenderer::AddFont(const std::string& path) {
    Face face;
    face.path = path;
    if (ttfOk_) {
        // Open once to find out now, not at the first draw, whether the file is usable.
        TTF_Font* probe = TTF_OpenFont(path.c_str(), 16);
        if (probe) {
            face.ok = true;
            // The probe is kept as the face's 16 px font rather than closed and opened again.
            face.sizes.emplace(16, probe);
        } else {
            spdlog::error("text: font '{}' cannot be opened ({}); using the regular face", path,
                          TTF_GetError());
        }
    }
    // An unusable face is added as well, so the caller gets a valid id and FontFor substitutes
    // another face.
    faces_.push_back(std::move(face));
    return static_cast<FontId>(faces_.size() - 1);
}

// Returns a font that its face keeps open, so callers must not close it. The result is null when
// no usable face exists or the size cannot be opened.
TTF_Font* TextRenderer::FontFor(FontId font, int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    Face* face = nullptr;
    if (font >= 0 && static_cast<size_t>(font) < faces_.size() && faces_[font].ok)
        face = &faces_[font];
    // Reached with no face for an unknown or unusable id; then the first usable one of the two
    // default faces is taken.
    for (size_t i = 0; !face && i < faces_.size() && i < 2; ++i)
        if (faces_[i].ok) face = &faces_[i];
    if (!face) return nullptr;
    auto it = face->sizes.find(pixelSize);
    if (it != face->sizes.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(face->path.c_str(), pixelSize);
    if (!f) {
        spdlog::error("text: font '{}' at {} px: {}", face->path, pixelSize, TTF_GetError());
        // Marks the whole face unusable, so later calls go to a fallback instead of repeating the
        // failed open.
        face->ok = false;
        return nullptr;
    }
    face->sizes.emplace(pixelSize, f);
    return f;
}

// Fills lines_ with views into the caller's text, so they last only as long as that text. Returns
// the line spacing, or 0 without a font, in which case lineWidths_ stays empty.
int TextRenderer::LayoutLines(TTF_Font* f, std::string_view text) {
    lines_.clear();
    lineWidths_.clear();
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        // There is always at least one line, and a trailing newline adds an empty one: "a\n" gives
        // "a" and "".
        lines_.push_back(
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    if (!f) return 0;
    for (std::string_view line : lines_) {
        // SDL_ttf needs a terminated string, which a view does not guarantee.
        scratch_.assign(line);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, scratch_.c_str(), &w, &h) != 0) w = 0;
        lineWidths_.push_back(w);
    }
    return TTF_FontLineSkip(f);
}

Vec2 TextRenderer::Measure(FontId font, int pixelSize, std::string_view text) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    if (text.empty()) return {};
    TTF_Font* f = FontFor(font, pixelSize);
    // Called even without a font, because the estimate below needs the split lines.
    int skip = LayoutLines(f, text);
    if (!f) {
        // No face at all: a rough box keeps layouts and link hit areas usable.
        size_t longest = 0;
        for (std::string_view l : lines_) longest = std::max(longest, l.size());
        // At 20 px, two lines with a longest of 10 bytes give 0.55 * 20 * 10 = 110 by 1.2 * 20 * 2
        // = 48.
        return {0.55f * pixelSize * longest, 1.2f * pixelSize * lines_.size()};
    }
    int widest = *std::max_element(lineWidths_.begin(), lineWidths_.end());
    return {static_cast<float>(widest), static_cast<float>(skip * lines_.size())};
}

// Appends one rectangle for each line a range touches, paired with the range's index, and leaves
// earlier contents of the output alone. In "ab\ncd" the byte range 1 to 4 yields one rectangle for
// "b" and one for "c".
void TextRenderer::RangeRects(FontId font, int pixelSize, std::string_view text, HAlign align,
                              std::span<const TextRange> ranges,
                              std::vector<std::pair<size_t, Rect>>& out) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    TTF_Font* f = FontFor(font, pixelSize);
    if (!f || text.empty()) return;
    int skip = LayoutLines(f, text);
    int widest = *std::max_element(lineWidths_.begin(), lineWidths_.end());
    auto prefixWidth = [&](std::string_view line, size_t bytes) {
        scratch_.assign(line.substr(0, bytes));
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, scratch_.c_str(), &w, &h) != 0) return 0;
        return w;
    };
    for (size_t r = 0; r < ranges.size(); ++r) {
        size_t begin = std::min<size_t>(ranges[r].begin, text.size());
        size_t end = std::min<size_t>(ranges[r].end, text.size());
        if (end <= begin) continue;
        size_t lineStart = 0;
        for (size_t li = 0; li < lines_.size(); ++li) {
            std::string_view line = lines_[li];
            size_t lineEnd = lineStart + line.size();
            size_t b = std::max(begin, lineStart), e = std::min(end, lineEnd);
            if (b < e) {
                // Lines are aligned within the widest one: with a widest of 100 and a line of 60,
                // centring shifts by 20 and right alignment by 40.
                float shift = align == HAlign::Left ? 0.0f
                              : align == HAlign::Center
                                  ? (widest - lineWidths_[li]) * 0.5f
                                  : static_cast<float>(widest - lineWidths_[li]);
                // Both edges are measured from the start of the line, so the text before the range
                // counts towards its position.
                float x0 = static_cast<float>(prefixWidth(line, b - lineStart));
                float x1 = static_cast<float>(prefixWidth(line, e - lineStart));
                out.push_back({r, Rect{shift + x0, static_cast<float>(skip * li), x1 - x0,
                                       static_cast<float>(skip)}});
            }
            lineStart = lineEnd + 1;  // past the '\n'
        }
    }
}

TextRenderer::Label TextRenderer::Get(FontId font, int pixelSize, std::string_view text,
                                      HAlign align) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    if (text.empty() || !renderer_) return {};
    // Looked up by view, so a hit does not copy the text; a string is made only when a new label
    // is stored.
    auto it = labels_.find(KeyView{font, pixelSize, align, text});
    if (it != labels_.end()) {
        it->second.lastUsed = frame_;
        return it->second.label;
    }
    Entry entry;
    entry.lastUsed = frame_;
    if (TTF_Font* f = FontFor(font, pixelSize)) {
        scratch_.assign(text);
        // Alignment is state of the font object, which labels of other alignments share, so it is
        // set before each rasterisation.
        TTF_SetFontWrappedAlign(f, align == HAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == HAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                             : TTF_WRAPPED_ALIGN_RIGHT);
        // Rendered in white so the draw colour can tint it, which lets one cached texture serve
        // all colours. A wrap width of 0 breaks lines only at newlines.
        SDL_Surface* s =
            TTF_RenderUTF8_Blended_Wrapped(f, scratch_.c_str(), SDL_Color{255, 255, 255, 255}, 0);
        ++rasterized_;
        if (!s) {
            spdlog::error("text: cannot render '{}': {}", text, TTF_GetError());
        } else {
            entry.label.texture = SDL_CreateTextureFromSurface(renderer_, s);
            if (!entry.label.texture) {
                spdlog::error("text: SDL_CreateTextureFromSurface failed: {}", SDL_GetError());
            } else {
                SDL_SetTextureBlendMode(entry.label.texture, SDL_BLENDMODE_BLEND);
                entry.label.width = s->w;
                entry.label.height = s->h;
            }
            SDL_FreeSurface(s);
        }
    }
    // A failed label is cached too, so a broken string is not retried every frame.
    auto [pos, inserted] = labels_.emplace(Key{font, pixelSize, align, std::string(text)}, entry);
    // The texture still belongs to the cache; the caller must not destroy it or hold it past a
    // sweep in EndFrame.
    return pos->second.label;
}

void TextRenderer::EndFrame(int maxIdleFrames) {
    ++frame_;
    if (frame_ % 60 != 0) return;  // a sweep every second is plenty
    for (auto it = labels_.begin(); it != labels_.end();) {
        // With a limit of 100, a label last used at frame 10 survives the sweep at 60 (idle 50)
        // and goes at 120 (idle 110).
        if (frame_ - it->second.lastUsed > static_cast<uint64_t>(maxIdleFrames)) {
            if (it->second.label.texture) SDL_DestroyTexture(it->second.label.texture);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace hw
