/*
 * Strips link tags from the authored text, draws the remaining characters and finds which link
 * lies under a screen point. Drawing and hit testing both go through Parse, which caches the
 * display string and link ranges until the text changes, and both place the block from
 * AnchorPoint. FindLinkAt measures in pixels and converts back to local units, so its alignment
 * arithmetic has to agree with how the label is drawn.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace hw {

// Ranges are half-open byte offsets into display: with "bc" linked between a plain "a" and "d",
// display is "abcd" and the range is {1, 3}. Links do not nest: an opening tag inside an open link
// is copied as plain text, as is a closing tag when none is open.
void Text::ParseLinks(std::string_view m, std::string& display, std::vector<Link>& links) {
    display.clear();
    links.clear();
    constexpr std::string_view kOpen = "<link=", kClose = "</link>";
    bool open = false;
    size_t i = 0;
    while (i < m.size()) {
        if (!open && m.substr(i, kOpen.size()) == kOpen) {
            const size_t close = m.find('>', i + kOpen.size());
            // An opening tag that never ends falls through and is shown as typed.
            if (close != std::string_view::npos) {
                std::string_view id = m.substr(i + kOpen.size(), close - i - kOpen.size());
                // The length check stops a lone quote from counting as both ends.
                if (id.size() >= 2 && (id.front() == '"' || id.front() == '\'') &&
                    id.back() == id.front())
                    id = id.substr(1, id.size() - 2);
                const auto at = static_cast<uint32_t>(display.size());
                links.push_back({std::string(id), {at, at}});
                open = true;
                i = close + 1;
                continue;
            }
        }
        if (open && m.substr(i, kClose.size()) == kClose) {
            links.back().range.end = static_cast<uint32_t>(display.size());
            open = false;
            i += kClose.size();
            continue;
        }
        display.push_back(m[i]);
        ++i;
    }
    // A link left unclosed runs to the end of the text.
    if (open) links.back().range.end = static_cast<uint32_t>(display.size());
}

void Text::Parse() const {
    // Comparing the contents catches direct writes to text. A reparse rewrites display_ and links_
    // in place, so references handed out earlier do not keep the old contents.
    if (parsed_ && parsedFrom_ == text) return;
    ParseLinks(text, display_, links_);
    parsedFrom_ = text;
    parsed_ = true;
}

const std::string& Text::displayText() const {
    Parse();
    return display_;
}

const std::vector<Text::Link>& Text::links() const {
    Parse();
    return links_;
}

TextRenderer& Text::Measurer() {
    if (measurer_ != nullptr) return *measurer_;
    // Never destroyed: its fonts must not be closed after the font library shut down at exit.
    static TextRenderer* fallback = new TextRenderer(nullptr);
    return *fallback;
}

Vec2 Text::AnchorPoint(const Rect& r) const {
    const float x = hAlign == HAlign::Left    ? r.x
                    : hAlign == HAlign::Right ? r.x + r.w
                                              : r.Center().x;
    // Local y points up, so the top edge is r.y + r.h.
    const float y = vAlign == VAlign::Top      ? r.y + r.h
                    : vAlign == VAlign::Bottom ? r.y
                                               : r.Center().y;
    return {x, y};
}

std::string Text::FindLinkAt(Vec2 screenPx) const {
    Parse();
    const RectTransform* rt = rectTransform();
    const Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (links_.empty() || canvas == nullptr || fontSize <= 0) return {};
    const Mat2D m = canvas->LocalToScreenMatrix(transform());
    // The determinant is the area scale, so its root is the length scale; the absolute value
    // allows for the y flip.
    const float pxPerUnit = std::sqrt(std::fabs(m.Determinant()));
    // Written as a negation so that NaN is rejected too.
    if (!(pxPerUnit > 1e-6f)) return {};
    const Vec2 p = m.Inverse().Apply(screenPx);

    // Measure at the pixel size the label is drawn at, so the rectangles match the drawing.
    const int pixelSize = std::clamp(static_cast<int>(std::lround(fontSize * pxPerUnit)),
                                     TextRenderer::kMinPixelSize, TextRenderer::kMaxPixelSize);
    // Font size 20 at 1.5 pixels per unit measures at 30, limits permitting, so k is 2/3. Dividing
    // by the clamped size keeps the result in local units when a limit applies.
    const float k = fontSize / static_cast<float>(pixelSize);  // local units per measured pixel
    TextRenderer& tr = Measurer();
    const Vec2 block = tr.Measure(font, pixelSize, display_) * k;
    const Vec2 anchor = AnchorPoint(rt->rect());
    const float left = anchor.x - (hAlign == HAlign::Left    ? 0
                                   : hAlign == HAlign::Right ? block.x
                                                             : block.x * 0.5f);
    const float top = anchor.y + (vAlign == VAlign::Top      ? 0
                                  : vAlign == VAlign::Bottom ? block.y
                                                             : block.y * 0.5f);

    std::vector<TextRange> ranges;
    ranges.reserve(links_.size());
    for (const Link& l : links_) ranges.push_back(l.range);
    std::vector<std::pair<size_t, Rect>> rects;
    tr.RangeRects(font, pixelSize, display_, hAlign, ranges, rects);
    // Ranges were pushed in link order, so index selects the matching link.
    for (const auto& [index, r] : rects) {
        // Measured rects run y down from the block's top: with top 10, k 2/3, r.y 30 and r.h 30,
        // the local rect starts at 10 - 40 = -30 and is 20 high.
        const Rect local{left + r.x * k, top - (r.y + r.h) * k, r.w * k, r.h * k};
        if (local.Contains(p)) return links_[index].id;
    }
    return {};
}

void Text::SubmitUi(UiDrawContext& ctx) {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr || fontSize <= 0) return;
    const std::string& shown = displayText();
    if (shown.empty()) return;
    const Color col = DrawColor(ctx.groupAlpha);
    if (col.a <= 0) return;
    const Vec2 a = AnchorPoint(rt->rect());
    TextStyle style;
    style.font = font;
    style.size = fontSize;
    style.color = col;
    style.hAlign = hAlign;
    style.vAlign = vAlign;
    // The matrix carries only the anchor point; the alignments in style have to place the block
    // around it.
    ctx.list.AddText(shown, style, ctx.QuadMatrix(ctx.localToScreen * Mat2D{1, 0, 0, 1, a.x, a.y}),
                     ctx.key);
}

}  // namespace hw
