#include "engine/ui/UiTypes.h"

#include "engine/data/AssetStore.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace hw {

namespace {

template <class C>
TypeRegistry::Builder<C> GraphicFields(TypeRegistry::Builder<C> b) {
    b.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    return b;
}

template <class C>
TypeRegistry::Builder<C> SelectableFields(TypeRegistry::Builder<C> b) {
    b.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
    return b;
}

}  // namespace

void RegisterUiTypes(TypeRegistry& r) {
    r.Enum<HAlign>({{"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}});
    r.Enum<VAlign>({{"top", VAlign::Top}, {"middle", VAlign::Middle}, {"bottom", VAlign::Bottom}});
    r.Enum<Image::Type>({{"simple", Image::Type::Simple},
                         {"sliced", Image::Type::Sliced},
                         {"filled", Image::Type::Filled}});
    r.Enum<Image::FillMethod>(
        {{"horizontal", Image::FillMethod::Horizontal}, {"vertical", Image::FillMethod::Vertical}});
    r.Enum<Slider::Direction>({{"leftToRight", Slider::Direction::LeftToRight},
                               {"rightToLeft", Slider::Direction::RightToLeft},
                               {"bottomToTop", Slider::Direction::BottomToTop},
                               {"topToBottom", Slider::Direction::TopToBottom}});

    r.Struct<PersistentCall>("PersistentCall")
        .Field("target", &PersistentCall::target)
        .Field("method", &PersistentCall::method)
        .Field("argument", &PersistentCall::argument);

    r.Component<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);

    r.Component<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);

    r.Component<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);

    GraphicFields(r.Component<Image>("Image"))
        .Field("sprite", &Image::spriteAsset)
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect);

    GraphicFields(r.Component<Text>("Text"))
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("hAlign", &Text::hAlign)
        .Field("vAlign", &Text::vAlign);

    GraphicFields(r.Component<SkeletonGraphic>("SkeletonGraphic"))
        .Field("atlas", &SkeletonGraphic::atlasAsset)
        .Field("skeletonScale", &SkeletonGraphic::skeletonScale);

    SelectableFields(r.Component<Button>("Button")).Field("onClick", &Button::onClick);

    SelectableFields(r.Component<Toggle>("Toggle"))
        .Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::group)
        .Field("onValueChanged", &Toggle::onValueChanged);

    r.Component<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);

    SelectableFields(r.Component<Slider>("Slider"))
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged);
}

}  // namespace hw
