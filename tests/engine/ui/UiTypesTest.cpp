// Screens authored as documents: every UI field read by the loader, event bindings to named
// methods (with a fixed argument or the event's value), and copies bound to their own targets.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "UiFixture.h"
#include "engine/data/AssetStore.h"
#include "engine/data/CoreTypes.h"
#include "engine/data/DocumentLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTypes.h"
#include "support/ScopedTempDir.h"

namespace hw::test {
namespace {

/// Stands in for a game component whose methods screens bind to.
class Receiver : public ComponentT<Receiver> {
  public:
    std::vector<std::string> calls;
};

const char* kSettingsPrefab = R"({
  "id": "root", "name": "Settings",
  "components": [{"type": "RectTransform", "sizeDelta": [600, 400]},
                 {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false},
                 {"type": "Receiver"}],
  "children": [
    {"id": "music", "name": "Music",
     "components": [{"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [200, 100]},
                    {"type": "Image", "color": "#FF0000"},
                    {"type": "Toggle", "isOn": false, "graphic": "check/Image",
                     "onValueChanged": [{"target": "root/Receiver", "method": "Changed"}]}],
     "children": [{"id": "check", "name": "Check",
                   "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]}]},
    {"id": "star", "name": "Star",
     "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5],
                     "pivot": [0, 1], "sizeDelta": [-20, 0]},
                    {"type": "Image", "imageType": "filled", "fillAmount": 0.25},
                    {"type": "Button", "interactable": true,
                     "onClick": [{"target": "root/Receiver", "method": "Rate", "argument": 3}]}]},
    {"id": "bar", "name": "Bar",
     "components": [{"type": "RectTransform"},
                    {"type": "Slider", "maxValue": 100, "value": 150, "direction": "rightToLeft",
                     "wholeNumbers": true, "fillRect": "fill/RectTransform"}],
     "children": [{"id": "fill", "name": "Fill", "components": [{"type": "RectTransform"}]}]},
    {"name": "Label",
     "components": [{"type": "RectTransform"},
                    {"type": "Text", "text": "<link=\"www.x\">x</link>", "fontSize": 32,
                     "hAlign": "left", "vAlign": "bottom"}]}
  ]})";

class UiTypesTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        RegisterCoreTypes(registry);
        RegisterUiTypes(registry);
        registry.Component<Receiver>("Receiver");
        UiMethods::Register<Receiver>("Changed", [](Receiver& r, const UiEventArg& a) {
            r.calls.push_back(std::string("changed ") + (a.b ? "on" : "off"));
        });
        UiMethods::Register<Receiver>("Rate", [](Receiver& r, const UiEventArg& a) {
            r.calls.push_back("rate " + std::to_string(a.i));
        });
        loader = std::make_unique<DocumentLoader>(engine, registry, dir);
        report.SetLogging(false);
    }
    void TearDown() override {
        loader.reset();
        UiMethods::Clear();
        UiFixture::TearDown();
    }
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(dir / rel) << text;
    }
    GameObject* Place(const std::string& rel) {
        return loader->InstantiatePrefab(rel, &canvas->transform(), report);
    }
    std::string Lines() const {
        std::string out;
        for (const std::string& l : report.Lines()) out += l + "\n";
        return out;
    }

    hw::test::ScopedTempDir tmp{"hw-ui-types"};
    const std::filesystem::path dir = tmp.path();
    TypeRegistry registry;
    std::unique_ptr<DocumentLoader> loader;
    LoadReport report;
};

TEST_F(UiTypesTest, AuthoredScreenLoadsWithItsFields) {
    Write("settings.json", kSettingsPrefab);
    GameObject* root = Place("settings.json");
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(report.hasErrors()) << Lines();

    auto* group = root->GetComponent<CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FALSE(group->blocksRaycasts);
    GameObject& music = root->transform().Find("Music")->gameObject();
    auto* toggle = music.GetComponent<Toggle>();
    EXPECT_FALSE(toggle->isOn);
    EXPECT_EQ(music.GetComponent<Image>()->color, Color(1, 0, 0, 1));
    Image* check = root->transform().Find("Music/Check")->gameObject().GetComponent<Image>();
    EXPECT_EQ(toggle->graphic.Get(), check);
    EXPECT_FALSE(check->raycastTarget);
    EXPECT_EQ(check->canvasAlpha(), 0.0f);  // off: the check mark starts hidden

    GameObject& star = root->transform().Find("Star")->gameObject();
    auto* rt = star.GetComponent<RectTransform>();
    EXPECT_EQ(rt->anchorMax, Vec2(1, 0.5f));
    EXPECT_EQ(rt->pivot, Vec2(0, 1));
    EXPECT_EQ(rt->size(), Vec2(580, 200));
    EXPECT_EQ(star.GetComponent<Image>()->type, Image::Type::Filled);

    auto* slider = root->transform().Find("Bar")->gameObject().GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value, 100);  // authored 150 is clamped into the range
    EXPECT_EQ(slider->direction, Slider::Direction::RightToLeft);
    EXPECT_EQ(slider->fillRect.Get(),
              root->transform().Find("Bar/Fill")->gameObject().GetComponent<RectTransform>());

    auto* label = root->transform().Find("Label")->gameObject().GetComponent<Text>();
    EXPECT_EQ(label->displayText(), "x");
    EXPECT_EQ(label->hAlign, HAlign::Left);
    EXPECT_EQ(label->vAlign, VAlign::Bottom);
}

TEST_F(UiTypesTest, BoundMethodsGetTheArgumentOrTheEventValueOnTheirOwnCopy) {
    Write("settings.json", kSettingsPrefab);
    GameObject* a = Place("settings.json");
    GameObject* b = Place("settings.json");
    ASSERT_TRUE(a && b);
    a->GetComponent<CanvasGroup>()->blocksRaycasts = true;
    a->transform().Find("Music")->gameObject().GetComponent<Toggle>()->SetIsOn(true);
    a->transform().Find("Star")->gameObject().GetComponent<Button>()->Press();
    EXPECT_EQ(a->GetComponent<Receiver>()->calls,
              (std::vector<std::string>{"changed on", "rate 3"}));
    EXPECT_TRUE(b->GetComponent<Receiver>()->calls.empty());  // the copy's calls point at the copy
}

TEST_F(UiTypesTest, BadUiDataIsReportedPerField) {
    Write("bad.json", R"({"id": "r", "components": [
        {"type": "Text", "hAlign": "middle", "fontSize": "big"},
        {"type": "Button", "onClick": [{"target": "r/Receiver", "method": "Rate", "argument": {}}]},
        {"type": "CanvasGroup", "alpha": [1]}]})");
    GameObject* r = Place("bad.json");
    ASSERT_NE(r, nullptr);
    const std::string lines = Lines();
    EXPECT_NE(lines.find("hAlign"), std::string::npos) << lines;
    EXPECT_NE(lines.find("fontSize"), std::string::npos) << lines;
    EXPECT_NE(lines.find("argument"), std::string::npos) << lines;
    EXPECT_NE(lines.find("alpha"), std::string::npos) << lines;
    EXPECT_NE(lines.find("Receiver"), std::string::npos) << lines;  // no such component on r
    r->GetComponent<Button>()->Press();                             // unbound call: ignored safely
    EXPECT_FLOAT_EQ(r->GetComponent<CanvasGroup>()->alpha, 1);      // default kept
}

/// Stands in for an asset type an engine module would own (a sound clip, say).
struct Note {
    std::string text;
};

TEST_F(UiTypesTest, AssetArgumentsAreLoadedWithTheDocumentAndReportedWhenMissing) {
    UiAssetArguments::Register<Note>("note");
    AssetStore store(dir);
    store.RegisterLoader<Note>(
        [](const AssetRequest& req, std::string& error) -> std::shared_ptr<Note> {
            std::ifstream in(req.path);
            if (!in) {
                error = "no such file";
                return nullptr;
            }
            auto n = std::make_shared<Note>();
            std::getline(in, n->text);
            return n;
        });
    loader = std::make_unique<DocumentLoader>(engine, registry, dir, &store);
    UiMethods::Register<Receiver>("Read", [](Receiver& r, const UiEventArg& a) {
        std::shared_ptr<const Note> n = a.AssetAs<Note>();
        r.calls.push_back(n ? "read " + n->text + " from " + a.s : "no note");
    });
    Write("hello.txt", "hello");
    Write("notes.json", R"({"id": "r", "components": [{"type": "Receiver"},
        {"type": "Button", "onClick": [
            {"target": "r/Receiver", "method": "Read", "argument": {"note": "hello.txt"}},
            {"target": "r/Receiver", "method": "Read", "argument": "hello.txt"},
            {"target": "r/Receiver", "method": "Read"}]}]})");
    GameObject* r = Place("notes.json");
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(report.hasErrors()) << Lines();
    r->GetComponent<Button>()->Press();
    // Only the asset form is an asset: a plain string stays text, no argument stays none.
    EXPECT_EQ(r->GetComponent<Receiver>()->calls,
              (std::vector<std::string>{"read hello from hello.txt", "no note", "no note"}));
    GameObject* copy = Place("notes.json");
    copy->GetComponent<Button>()->Press();
    EXPECT_EQ(copy->GetComponent<Receiver>()->calls.front(), "read hello from hello.txt")
        << "copies carry the loaded asset";

    struct Case {
        const char* argument;
        const char* problem;
    };
    const Case bad[] = {
        {R"({"note": "missing.txt"})", "cannot load asset 'missing.txt': no such file"},
        {R"({"sound": "hello.txt"})", "unknown asset argument kind 'sound'"},
        {R"({"note": "hello.txt", "volume": 1})", "one key naming its kind"},
        {R"({"note": 3})", "expected an asset path string"},
        {R"({"note": ""})", "needs an asset path"},
    };
    int n = 0;
    for (const Case& c : bad) {
        SCOPED_TRACE(c.argument);
        report.Clear();
        const std::string file = "bad" + std::to_string(n++) + ".json";
        Write(file, std::string(R"({"id": "b", "components": [{"type": "Receiver"},
            {"type": "Button", "onClick": [
                {"target": "b/Receiver", "method": "Read", "argument": )") +
                        c.argument + "}]}]}");
        GameObject* b = Place(file);
        ASSERT_NE(b, nullptr);
        const std::string lines = Lines();
        EXPECT_NE(lines.find(c.problem), std::string::npos) << lines;
        EXPECT_NE(lines.find(file), std::string::npos) << lines;
        EXPECT_NE(lines.find("argument"), std::string::npos) << lines;
        b->GetComponent<Button>()->Press();  // the call runs without its argument, safely
        EXPECT_EQ(b->GetComponent<Receiver>()->calls, (std::vector<std::string>{"no note"}));
    }
    loader.reset();  // before the store it reads from
}

}  // namespace
}  // namespace hw::test
