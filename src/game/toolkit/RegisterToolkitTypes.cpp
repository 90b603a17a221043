/*
 * Makes the toolkit usable from authored data by binding names to enum values, struct and
 * component fields, and methods that UI events can call. RegisterToolkitTypes goes through enums,
 * the AppearAnim struct, the components and finally the event methods. The quoted names are the
 * keys the data uses, so renaming a C++ member leaves them alone, while changing a string breaks
 * documents that use it.
 */
#include "game/toolkit/RegisterToolkitTypes.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/data/TypeRegistry.h"
#include "engine/ui/UiTypes.h"
#include "game/toolkit/AppearAnim.h"
#include "game/toolkit/AutoDestroy.h"
#include "game/toolkit/ChangeSceneEffect.h"
#include "game/toolkit/ClosePanel.h"
#include "game/toolkit/CurveField.h"
#include "game/toolkit/HideUI.h"
#include "game/toolkit/JellyEffect.h"
#include "game/toolkit/LoopAnim.h"
#include "game/toolkit/ObjectAppear.h"
#include "game/toolkit/RotateUI.h"
#include "game/toolkit/ScrollTex.h"
#include "game/toolkit/UIAppear.h"
#include "game/toolkit/VButton.h"
#include "game/toolkit/VJoystick.h"

namespace {

// Builds the ease names at run time from the enum range, up to and including kLastEase, while the
// two smaller enums are listed by hand and need a new entry for a new value.
void RegisterEnums(hw::TypeRegistry& r) {
    // Documents may name eases ("OutBack") or give their numbers.
    static std::vector<std::string> easeNames;
    // The list is static so the c_str pointers passed on below outlive this call, and it is filled
    // completely before one is taken, since growing the vector could move the strings. The empty
    // check keeps a second call from appending the names again.
    if (easeNames.empty())
        for (int i = 0; i <= static_cast<int>(hw::kLastEase); ++i)
            easeNames.emplace_back(hw::EaseName(static_cast<hw::Ease>(i)));
    // Names are registered one pair at a time because their number depends on kLastEase, so this
    // relies on repeated Enum calls for one type adding up.
    for (int i = 0; i <= static_cast<int>(hw::kLastEase); ++i)
        r.Enum<hw::Ease>({{easeNames[size_t(i)].c_str(), static_cast<hw::Ease>(i)}});
    r.Enum<hw::RotateMode>({{"Fast", hw::RotateMode::Fast},
                            {"FastBeyond360", hw::RotateMode::FastBeyond360},
                            {"WorldAxisAdd", hw::RotateMode::WorldAxisAdd},
                            {"LocalAxisAdd", hw::RotateMode::LocalAxisAdd}});
    r.Enum<EAppearType>({{"scale", EAppearType::scale},
                         {"move", EAppearType::move},
                         {"rotate", EAppearType::rotate}});
}

// Each handler is stored under a component type and a name, which is why UIAppear and ObjectAppear
// can both offer "Appear".
void RegisterMethods() {
    using hw::UiEventArg;
    using hw::UiMethods;
    // Reads an event argument as a bool: a Bool gives its value, an Int is true unless 0, and
    // other kinds give false. So Int 2 is true, while an event without a usable argument counts as
    // false.
    auto flag = [](const UiEventArg& a) {
        return a.kind == UiEventArg::Kind::Bool ? a.b : a.kind == UiEventArg::Kind::Int && a.i != 0;
    };
    UiMethods::Register<UIAppear>("_Close",
                                  [flag](UIAppear& u, const UiEventArg& a) { u._Close(flag(a)); });
    // The event argument is ignored, and Appear runs with its default parameters.
    UiMethods::Register<UIAppear>("Appear", [](UIAppear& u, const UiEventArg&) { u.Appear(); });
    UiMethods::Register<ObjectAppear>("Appear",
                                      [](ObjectAppear& o, const UiEventArg&) { o.Appear(); });
    UiMethods::Register<ClosePanel>(
        "_close", [flag](ClosePanel& p, const UiEventArg& a) { p._close(flag(a)); });
    UiMethods::Register<ClosePanel>("ActiveAll",
                                    [](ClosePanel& p, const UiEventArg&) { p.ActiveAll(); });
    UiMethods::Register<HideUI>("click", [](HideUI& h, const UiEventArg&) { h.click(); });
    UiMethods::Register<AutoDestroy>("destroy",
                                     [](AutoDestroy& d, const UiEventArg&) { d.destroy(); });
    UiMethods::Register<VJoystick>("Hide",
                                   [flag](VJoystick& j, const UiEventArg& a) { j.Hide(flag(a)); });
}

}  // namespace

void RegisterToolkitTypes(hw::TypeRegistry& r) {
    RegisterEnums(r);

    // The tweener is left out of the fields because it is run-time state, set when the animation
    // starts.
    r.Struct<AppearAnim>("AppearAnim")
        .Field("appearType", &AppearAnim::appearType)
        .Field("ease", &AppearAnim::ease)
        .Field("closeEase", &AppearAnim::closeEase)
        .Field("appearAC", &AppearAnim::appearAC)
        .Field("startValue", &AppearAnim::startValue)
        .Field("rotateMode", &AppearAnim::rotateMode);

    r.Component<UIAppear>("UIAppear")
        .Field("appearDelay", &UIAppear::appearDelay)
        .Field("duration", &UIAppear::duration)
        .Field("closeDuration", &UIAppear::closeDuration)
        .Field("fading", &UIAppear::fading)
        .Field("anims", &UIAppear::anims)
        .Field("canvasGroup", &UIAppear::canvasGroup)
        .Field("onStartEvt", &UIAppear::onStartEvt)
        .Field("onFinishEvt", &UIAppear::onFinishEvt);
    // The origin values are not listed, as Awake overwrites them from the transform and the
    // renderer.
    r.Component<ObjectAppear>("ObjectAppear")
        .Field("appearDelay", &ObjectAppear::appearDelay)
        .Field("duration", &ObjectAppear::duration)
        .Field("randomDelay", &ObjectAppear::randomDelay)
        .Field("fading", &ObjectAppear::fading)
        .Field("playOnAwake", &ObjectAppear::playOnAwake)
        .Field("sr", &ObjectAppear::sr)
        .Field("anims", &ObjectAppear::anims)
        .Field("scaleTarget", &ObjectAppear::scaleTarget)
        .Field("onStartEvt", &ObjectAppear::onStartEvt)
        .Field("onFinishEvt", &ObjectAppear::onFinishEvt);
    r.Component<ClosePanel>("ClosePanel")
        .Field("uIAppears", &ClosePanel::uIAppears)
        .Field("onOpenEvt", &ClosePanel::onOpenEvt)
        .Field("onStartCloseEvt", &ClosePanel::onStartCloseEvt)
        .Field("onCloseEvt", &ClosePanel::onCloseEvt);
    // An authored delay has no effect on an object that also has a UIAppear, since Awake replaces
    // it.
    r.Component<LoopAnim>("LoopAnim")
        .Field("delay", &LoopAnim::delay)
        .Field("originSize", &LoopAnim::originSize)
        .Field("toRatio", &LoopAnim::toRatio)
        .Field("startDuration", &LoopAnim::startDuration)
        .Field("endDuration", &LoopAnim::endDuration)
        .Field("startEase", &LoopAnim::startEase)
        .Field("endEase", &LoopAnim::endEase)
        .Field("startAC", &LoopAnim::startAC)
        .Field("endAC", &LoopAnim::endAC)
        .Field("loopX", &LoopAnim::loopX)
        .Field("loopY", &LoopAnim::loopY);
    // The current scale, velocity and rest area are simulation state and stay out of the authored
    // fields.
    r.Component<JellyEffect>("JellyEffect")
        .Field("springConstant", &JellyEffect::springConstant)
        .Field("damping", &JellyEffect::damping)
        .Field("initDirX", &JellyEffect::initDirX)
        .Field("originScale", &JellyEffect::originScale);
    // The angles field doubles as running state: its authored z is the start angle that Update
    // then advances.
    r.Component<RotateUI>("RotateUI")
        .Field("speed", &RotateUI::speed)
        .Field("angles", &RotateUI::angles);
    r.Component<ScrollTex>("ScrollTex")
        .Field("scrollX", &ScrollTex::scrollX)
        .Field("scrollY", &ScrollTex::scrollY);
    r.Component<ChangeSceneEffect>("ChangeSceneEffect").Field("image", &ChangeSceneEffect::image);
    r.Component<HideUI>("HideUI").Field("cgs", &HideUI::cgs).Field("hide", &HideUI::hide);
    r.Component<AutoDestroy>("AutoDestroy")
        .Field("duration", &AutoDestroy::duration)
        .Field("disable", &AutoDestroy::disable);
    // Registered without fields, so the type can still be named in data.
    r.Component<VButton>("VButton");
    r.Component<VJoystick>("VJoystick")
        .Field("touchArea", &VJoystick::touchArea)
        .Field("circle", &VJoystick::circle)
        .Field("pointer", &VJoystick::pointer)
        .Field("canvasGroup", &VJoystick::canvasGroup)
        .Field("radius", &VJoystick::radius)
        .Field("minRadius", &VJoystick::minRadius)
        .Field("midRadius", &VJoystick::midRadius);

    // Methods go into the UiMethods table rather than the registry, hence no argument.
    RegisterMethods();
}
