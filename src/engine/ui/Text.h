#pragma once
// Text: a label inside its rect, aligned by hAlign/vAlign, lines split at '\n' (no word wrap,
// no rich text). The one markup understood is a link region:
//     By playing you accept the <link="https://www.example.com/privacy">Privacy Policy</link>.
// The tags are not drawn; FindLinkAt tells which link (if any) is under a screen point, laid
// out exactly as it is drawn. `<link=id>` without quotes works too; an unclosed link runs to
// the end of the text; any other '<' is plain text.
//
// `fontSize` is in canvas units; the label is rasterised at the pixel size it covers on
// screen. Measuring for link hit tests uses the text renderer given to SetMeasurer (the UI
// render system sets its own); without one a measuring-only renderer is made on first use.
//
// Authored fields: text, font, fontSize, color, hAlign, vAlign, raycastTarget.

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DrawTypes.h"
#include "engine/ui/Graphic.h"

namespace hw {

class TextRenderer;

class Text : public ComponentT<Text, Graphic> {
  public:
    struct Link {
        std::string id;
        TextRange range;  ///< bytes of displayText()
    };

    std::string text;
    FontId font = kFontRegular;
    float fontSize = 40;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;

    void SetText(std::string s) { text = std::move(s); }
    /// The text without link tags.
    const std::string& displayText() const;
    const std::vector<Link>& links() const;

    /// Id of the link under the screen point, or "" (no link there, or not laid out under a
    /// canvas).
    std::string FindLinkAt(Vec2 screenPx) const;

    void SubmitUi(UiDrawContext& ctx) override;

    /// The renderer used to measure labels (not owned; nullptr: the fallback).
    static void SetMeasurer(TextRenderer* text) { measurer_ = text; }
    static TextRenderer* measurer() { return measurer_; }

    /// Splits markup into what is drawn and the link ranges (exposed for tests).
    static void ParseLinks(std::string_view markup, std::string& display, std::vector<Link>& links);

  private:
    void Parse() const;
    /// Where the label is anchored in local units, by the alignment.
    Vec2 AnchorPoint(const Rect& r) const;
    static TextRenderer& Measurer();

    mutable std::string parsedFrom_;
    mutable std::string display_;
    mutable std::vector<Link> links_;
    mutable bool parsed_ = false;
    static inline TextRenderer* measurer_ = nullptr;
};

}  // namespace hw
