// Labels with link regions: the markup, and which link lies under a screen point.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Text.h"

namespace hw::test {
namespace {

// Covers links in two stages: ParseLinks splits markup into display text and ranges, and
// FindLinkAt maps a screen point through layout and measured text back to a link id. The second
// stage works out its expected positions with the same measurer that Text is given, so it doesn't
// depend on the exact glyph widths of a font. An empty id means that no link was hit.
TEST(TextMarkup, LinkTagsAreStrippedAndRangesKept) {
    struct Case {
        const char* markup;
        const char* display;
        // Each entry is an id with begin and end offsets into the display text, end exclusive: in
        // "a B c" the link on B is {2, 3}.
        std::vector<std::pair<std::string, std::pair<uint32_t, uint32_t>>> links;
    };
    const Case cases[] = {
        {"plain", "plain", {}},
        {"a <link=\"www.x.com\">B</link> c", "a B c", {{"www.x.com", {2, 3}}}},
        {"<link=p>one</link><link='q'>two</link>", "onetwo", {{"p", {0, 3}}, {"q", {3, 6}}}},
        {"open <link=\"x\">to the end", "open to the end", {{"x", {5, 15}}}},
        {"1 < 2 and <b>bold</b>", "1 < 2 and <b>bold</b>", {}},  // not markup: drawn as is
        {"stray </link> close", "stray </link> close", {}},
        {"<link=\"broken", "<link=\"broken", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        std::string display;
        std::vector<Text::Link> links;
        Text::ParseLinks(c.markup, display, links);
        EXPECT_EQ(display, c.display);
        // Must stop on a mismatch, since the loop indexes both lists with the same i.
        ASSERT_EQ(links.size(), c.links.size());
        for (size_t i = 0; i < links.size(); ++i) {
            EXPECT_EQ(links[i].id, c.links[i].first);
            EXPECT_EQ(links[i].range.begin, c.links[i].second.first);
            EXPECT_EQ(links[i].range.end, c.links[i].second.second);
        }
    }
}

class TextLinkTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        Text::SetMeasurer(&measurer);
    }
    // The measurer is shared by all Text objects and belongs to this fixture, so it is unset
    // before the fixture is destroyed.
    void TearDown() override {
        Text::SetMeasurer(nullptr);
        UiFixture::TearDown();
    }
    /// A label filling a 1000x400 rect centred on the screen.
    Text* Label(const std::string& markup, HAlign h, VAlign v) {
        GameObject& go = Element("Consent", {0, 0}, {1000, 400});
        auto* t = go.AddComponent<Text>();
        t->text = markup;
        t->fontSize = 40;
        t->hAlign = h;
        t->vAlign = v;
        canvas->UpdateLayout();
        return t;
    }
    // Font and size must match those of the label, or the expected positions drift away from the
    // laid-out text.
    float Width(std::string_view s) { return measurer.Measure(kFontRegular, 40, s).x; }
    float LineHeight() { return measurer.Measure(kFontRegular, 40, "X").y; }

    TextRenderer measurer{nullptr};
};

TEST_F(TextLinkTest, LinkUnderThePointLeftTopAligned) {
    Text* t = Label(
        "Read our <link=\"https://www.example.com/privacy\">Privacy Policy</link>\n"
        "and <link=\"terms\">Terms</link>.",
        HAlign::Left, VAlign::Top);
    // Without a font the measured sizes collapse and the points below would mean nothing.
    if (LineHeight() <= 0) GTEST_SKIP() << "no font to measure with";
    // The rect is 1000x400 around (540, 960), so its corner is 540 - 500 = 40 and 960 - 200 = 760.
    const float left = 40, top = 760;  // the rect's top-left corner in screen pixels
    const float lh = LineHeight();
    const float linkStart = left + Width("Read our "),
                linkEnd = left + Width("Read our Privacy Policy");
    EXPECT_EQ(t->FindLinkAt({(linkStart + linkEnd) / 2, top + lh / 2}),
              "https://www.example.com/privacy");
    EXPECT_EQ(t->FindLinkAt({linkEnd - 2, top + lh / 2}), "https://www.example.com/privacy");
    EXPECT_EQ(t->FindLinkAt({left + 5, top + lh / 2}), "");      // "Read"
    EXPECT_EQ(t->FindLinkAt({linkEnd + 20, top + lh / 2}), "");  // past the line's end
    // The label has two lines, so two and a half line heights down is beneath the text though x is
    // within the link.
    EXPECT_EQ(t->FindLinkAt({(linkStart + linkEnd) / 2, top + lh * 2.5f}), "");  // below
    const float termsX = left + Width("and ") + Width("Terms") / 2;
    EXPECT_EQ(t->FindLinkAt({termsX, top + lh * 1.5f}), "terms");
}

TEST_F(TextLinkTest, CentredLabelOnAScaledScreen) {
    Text* t = Label("<link=\"www.a\">AAAA</link>BBBB", HAlign::Center, VAlign::Middle);
    if (LineHeight() <= 0) GTEST_SKIP() << "no font to measure with";
    // At 1080x1920 the line is centred on the screen centre; the link is its left half.
    const float w = Width("AAAABBBB");
    // A quarter of the width from the centre is the middle of either half.
    EXPECT_EQ(t->FindLinkAt({540 - w / 4, 960}), "www.a");
    EXPECT_EQ(t->FindLinkAt({540 + w / 4, 960}), "");
    // A 720x1280 screen scales everything by 2/3: the same spot, scaled, still hits.
    Camera::SetScreenSize({720, 1280});
    canvas->UpdateLayout();
    // w is in canvas units and must be scaled along with the centre: for w = 120 the point moves
    // from 540 - 30 to 360 - 20.
    EXPECT_EQ(t->FindLinkAt({360 - w / 4 * 2 / 3, 640}), "www.a");
    EXPECT_EQ(t->FindLinkAt({360 + w / 4 * 2 / 3, 640}), "");
}

// No check for a font is needed here, as both results are empty with or without one. The second
// label has a link but no canvas above it, and must report nothing.
TEST_F(TextLinkTest, NoLinksOrNoCanvasFindNothing) {
    Text* t = Label("just words", HAlign::Center, VAlign::Middle);
    EXPECT_EQ(t->FindLinkAt({540, 960}), "");
    GameObject& loose = engine.CreateGameObject("Loose");
    loose.AddComponent<RectTransform>();
    auto* orphan = loose.AddComponent<Text>();
    orphan->text = "<link=\"x\">x</link>";
    EXPECT_EQ(orphan->FindLinkAt({540, 960}), "");
}

}  // namespace
}  // namespace hw::test
