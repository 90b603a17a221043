// The toolkit and audio components authored in documents: every registered type loads from a
// minimal object, and the fields that carry structure (animation lists, eases by name, curves,
// references, events) read as written.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/toolkit/AnimFixture.h"
#include "engine/data/CoreTypes.h"
#include "engine/data/DocumentLoader.h"
#include "engine/data/LoadReport.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/UiTypes.h"
#include "game/audio/RegisterAudioTypes.h"
#include "game/toolkit/JellyEffect.h"
#include "game/toolkit/LoopAnim.h"
#include "game/toolkit/RegisterToolkitTypes.h"
#include "game/toolkit/UIAppear.h"
#include "game/toolkit/VJoystick.h"
#include "support/ScopedTempDir.h"

namespace toolkit_test {
namespace {

// Loads toolkit and audio components from small JSON documents and checks the values they end up
// with. The constructor fills one type registry and builds the loader on it; Load then writes a
// document to the temporary folder and instantiates it as a prefab. Problems met on the way
// collect in report, which the tests query through hasErrors and Lines.
struct RegisterTest : AnimFixture {
    RegisterTest() {
        hw::RegisterCoreTypes(registry);
        hw::RegisterUiTypes(registry);
        RegisterToolkitTypes(registry);
        RegisterAudioTypes(registry);
        loader = std::make_unique<hw::DocumentLoader>(engine, registry, dir);
        report.SetLogging(false);
    }
    ~RegisterTest() override {
        // The loader is released while the registry and engine it was built on still exist.
        // UiMethods is shared beyond this object, so it is emptied for the next test.
        loader.reset();
        hw::UiMethods::Clear();
    }
    hw::GameObject* Load(const std::string& name, const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader reads it.
        std::ofstream(dir / name) << text;
        return loader->InstantiatePrefab(name, nullptr, report);
    }
    std::string Lines() const {
        std::string out;
        for (const std::string& l : report.Lines()) out += l + "\n";
        return out;
    }

    // Must be declared before dir, which is initialised from it: members are initialised in
    // declaration order.
    hw::test::ScopedTempDir tmp{"hw-toolkit-types"};
    const std::filesystem::path dir = tmp.path();
    hw::TypeRegistry registry;
    std::unique_ptr<hw::DocumentLoader> loader;
    hw::LoadReport report;
};

TEST_F(RegisterTest, EveryGameTypeLoadsFromAMinimalObject) {
    for (const char* type :
         {"UIAppear", "ObjectAppear", "ClosePanel", "LoopAnim", "JellyEffect", "RotateUI",
          "ScrollTex", "ChangeSceneEffect", "HideUI", "AutoDestroy", "ButtonClick", "VButton",
          "VJoystick", "SoundManager", "SettingToggle", "OnOffSetting"}) {
        ASSERT_NE(registry.FindComponent(type), nullptr) << type;
        // The report accumulates, so errors of the previous type would otherwise be blamed on this
        // one.
        report.Clear();
        // For LoopAnim this gives one inactive object whose single component has a type and no
        // other field, so its fields keep their defaults.
        std::string doc =
            std::string(R"({"name": "x", "active": false, "components": [{"type": ")") + type +
            R"("}]})";
        hw::GameObject* go = Load(std::string(type) + ".json", doc);
        EXPECT_NE(go, nullptr) << type;
        EXPECT_FALSE(report.hasErrors()) << type << ":\n" << Lines();
    }
}

TEST_F(RegisterTest, AuthoredFieldsReadAsWritten) {
    // References are written as an object id, a slash and a component type. The id need not match
    // the name: knob is the id of the object named Knob.
    hw::GameObject* root = Load("screen.json", R"({
      "id": "root", "name": "Screen",
      "components": [
        {"type": "CanvasGroup"},
        {"type": "UIAppear", "appearDelay": 0.1, "duration": 0.4, "fading": true,
         "canvasGroup": "root/CanvasGroup",
         "anims": [{"appearType": "move", "ease": "OutBack", "startValue": [0, -300, 0]},
                   {"appearType": "scale", "ease": 0,
                    "appearAC": {"keys": [[0, 0, 0, 2], [1, 1, 0, 0]]}, "closeEase": 5}]},
        {"type": "LoopAnim", "toRatio": 1.2, "startEase": "InOutSine", "loopY": false},
        {"type": "JellyEffect", "initDirX": -1, "originScale": [2, 1, 1]}],
      "children": [{"id": "knob", "name": "Knob", "components": [{"type": "RectTransform"}]},
                   {"name": "Stick", "components": [
                      {"type": "RectTransform"},
                      {"type": "VJoystick", "pointer": "knob/RectTransform", "radius": 90}]}]
    })");
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(report.hasErrors()) << Lines();

    auto* ui = root->GetComponent<UIAppear>();
    EXPECT_FLOAT_EQ(ui->duration, 0.4f);
    EXPECT_TRUE(ui->fading);
    EXPECT_EQ(ui->canvasGroup.Get(), root->GetComponent<hw::CanvasGroup>());
    ASSERT_EQ(ui->anims.size(), 2u);
    EXPECT_EQ(ui->anims[0].appearType, EAppearType::move);
    EXPECT_EQ(ui->anims[0].ease, hw::Ease::OutBack);
    EXPECT_EQ(ui->anims[0].startValue.y, -300);
    // Eases may be given by name or by number: ease 0 reads as Unset and closeEase 5 as InQuad.
    EXPECT_EQ(ui->anims[1].ease, hw::Ease::Unset);
    EXPECT_EQ(ui->anims[1].closeEase, hw::Ease::InQuad);
    EXPECT_EQ(ui->anims[1].appearAC.keys().size(), 2u);
    EXPECT_EQ(ui->anims[1].startValue.z, 1) << "default start value (0, 0, 1)";

    auto* loop = root->GetComponent<LoopAnim>();
    EXPECT_FLOAT_EQ(loop->toRatio, 1.2f);
    EXPECT_EQ(loop->startEase, hw::Ease::InOutSine);
    EXPECT_FALSE(loop->loopY);
    EXPECT_EQ(root->GetComponent<JellyEffect>()->initDirX, -1);

    auto* stick = root->transform().Find("Stick")->gameObject().GetComponent<VJoystick>();
    EXPECT_FLOAT_EQ(stick->radius, 90);
    EXPECT_EQ(stick->pointer.Get(),
              root->transform().Find("Knob")->gameObject().GetComponent<hw::RectTransform>());
}

TEST_F(RegisterTest, BadCurveAndUnknownEaseAreReported) {
    // Both faults sit in one animation entry, an unknown ease name and a curve key with text for a
    // number. Both must be reported, so reading may not stop at the first.
    Load("bad.json", R"({"name": "bad", "components": [
        {"type": "UIAppear", "anims": [{"ease": "Wobbly", "appearAC": {"keys": [[0, "x"]]}}]}]})");
    EXPECT_TRUE(report.hasErrors());
    std::string lines = Lines();
    // Only the field names are looked for, so the wording of the messages may change.
    EXPECT_NE(lines.find("ease"), std::string::npos) << lines;
    EXPECT_NE(lines.find("appearAC"), std::string::npos) << lines;
}

}  // namespace
}  // namespace toolkit_test
