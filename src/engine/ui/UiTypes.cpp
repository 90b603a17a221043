/*
 * Binds the names used in screen documents to the UI components' members and enum values, and
 * keeps the table of readers for asset arguments in events. The two meet in PersistentCall: its
 * argument field is read by the UiEventArg codec, which hands JSON objects to ReadAssetArgument,
 * which in turn picks a reader by the object's single key. A reader therefore has to be registered
 * before a document that uses its key is read.
 */
#include "engine/ui/UiTypes.h"

#include <string>
#include <vector>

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

struct AssetArgumentKind {
    std::string key;
    UiAssetArguments::Reader read;
};

// Built on first use, so a registration made during static initialisation elsewhere still finds a
// constructed table.
std::vector<AssetArgumentKind>& AssetArgumentKinds() {
    static std::vector<AssetArgumentKind> kinds;
    return kinds;
}

// Adds the fields shared by graphics and hands the builder back, so the caller can chain the
// component's own fields after them. The member pointers name the base class, which works for any
// C derived from Graphic.
template <class C>
TypeRegistry::Builder<C> GraphicFields(TypeRegistry::Builder<C> b) {
    b.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    return b;
}

// The same scheme for the controls derived from Selectable.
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

// Registering a key again swaps the reader in place, so keys stay unique and Find has one
// candidate.
void UiAssetArguments::RegisterErased(std::string key, Reader reader) {
    for (AssetArgumentKind& k : AssetArgumentKinds())
        if (k.key == key) {
            k.read = std::move(reader);
            return;
        }
    AssetArgumentKinds().push_back({std::move(key), std::move(reader)});
}

// The pointer refers to an element of the table; a later registration may move the elements, so
// use it at once instead of storing it.
const UiAssetArguments::Reader* UiAssetArguments::Find(std::string_view key) {
    for (const AssetArgumentKind& k : AssetArgumentKinds())
        if (k.key == key) return &k.read;
    return nullptr;
}

// Keys appear in registration order: "clip" followed by "skin" gives "clip, skin", and an empty
// table gives an empty string.
std::string UiAssetArguments::Keys() {
    std::string out;
    for (const AssetArgumentKind& k : AssetArgumentKinds()) {
        if (!out.empty()) out += ", ";
        out += k.key;
    }
    return out;
}

// The codec calls this only for JSON objects. On false it returns before assigning its own output,
// so a partly filled argument never reaches the call being read.
bool codec::ReadAssetArgument(const json& j, UiEventArg& out, ReadContext& ctx) {
    const std::string known = UiAssetArguments::Keys();
    const std::string expected =
        "an asset argument is an object with one key naming its kind (" +
        (known.empty() ? std::string("none registered") : known) + ")";
    // Rejects both {} and an object with several keys. It has to come before begin() is used,
    // since an empty object has no first element to look at.
    if (j.size() != 1) {
        ctx.Problem(expected);
        return false;
    }
    const std::string& key = j.begin().key();
    const UiAssetArguments::Reader* read = UiAssetArguments::Find(key);
    if (read == nullptr) {
        ctx.Problem("unknown asset argument kind '" + key + "': " + expected);
        return false;
    }
    // The reader reports its own problems to ctx, so its result is passed on without another
    // message.
    return (*read)(j.begin().value(), out, ctx);
}

// The quoted names are the document format: renaming one breaks the screens that use it, whereas a
// C++ member can be renamed freely as long as its string stays.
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

    // useEventValue has no document name, so calls read from a document keep its default of true,
    // and leaving out the argument is what selects the event's own value.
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

    // Some names differ from their members: the member type is written "imageType", because "type"
    // in a component's object already names the component.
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

    // isOn is bound to the plain member, not to SetIsOn, so reading a document raises no change
    // event; Toggle::Awake then brings the check mark into line with the value.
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
