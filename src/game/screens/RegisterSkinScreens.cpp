/*
 * Registers the skin screens in one function: first the handlers that buttons call by name, then
 * the component types with their authored fields. The handlers go to UiMethods and the types to
 * the registry passed in, so a screen with buttons needs entries in both places. A handler's key
 * belongs to the component type given as the template argument, which is why the shop and other
 * screens can each have a close method.
 */
#include "game/screens/RegisterSkinScreens.h"

#include "engine/anim/ParticleEffect.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/toolkit/JellyEffect.h"
#include "engine/ui/UiEvent.h"
#include "game/screens/ScrollList.h"
#include "game/screens/ShopBtn.h"
#include "game/screens/ShopUI.h"
#include "game/screens/SkinOfferBtn.h"
#include "game/screens/SkinOfferUI.h"
#include "game/screens/SkinProcessUI.h"
#include "game/screens/SkinSetUI.h"
#include "game/screens/StarterGiftBtn.h"
#include "game/screens/TrySkinSetController.h"

void RegisterSkinScreenTypes(hw::TypeRegistry& r) {
    using hw::UiEventArg;
    using hw::UiMethods;
    // Keys repeat the spelling of the C++ method, capitals included: the shop has _close, while
    // the skin offer below has _Close. A button's binding has to use the spelling registered for
    // its own component type.
    UiMethods::Register<ShopUI>("_open", [](ShopUI& s, const UiEventArg&) { s._open(); });
    UiMethods::Register<ShopUI>("_close", [](ShopUI& s, const UiEventArg&) { s._close(); });
    // The lambda receives the entry it is to act on, so this one registration serves however many
    // entries the shop holds.
    UiMethods::Register<SkinSetUI>("_watchVideo",
                                   [](SkinSetUI& e, const UiEventArg&) { e._watchVideo(); });
    UiMethods::Register<SkinSetUI>("_clickUse",
                                   [](SkinSetUI& e, const UiEventArg&) { e._clickUse(); });
    UiMethods::Register<SkinOfferUI>("_Close", [](SkinOfferUI& o, const UiEventArg&) { o._Close(); });

    r.Component<TrySkinSetController>("TrySkinSetController")
        .Field("maxLevel", &TrySkinSetController::maxLevel)
        .Field("tryLevel", &TrySkinSetController::tryLevel)
        .Field("allTrySkinSets", &TrySkinSetController::allTrySkinSets)
        .Field("fullPS", &TrySkinSetController::fullPS)
        .Field("currentSSSkeleton", &TrySkinSetController::currentSSSkeleton)
        .Field("nextSSSkeleton", &TrySkinSetController::nextSSSkeleton)
        .Field("progressObjs", &TrySkinSetController::progressObjs);
    r.Component<SkinProcessUI>("SkinProcessUI")
        .Field("slider", &SkinProcessUI::slider)
        .Field("percentText", &SkinProcessUI::percentText)
        .Field("skeleton", &SkinProcessUI::skeleton)
        .Field("jellyEffect", &SkinProcessUI::jellyEffect);
    r.Component<ShopUI>("ShopUI")
        .Field("panel", &ShopUI::panel)
        .Field("notifiObj", &ShopUI::notifiObj)
        .Field("skinSetUIs", &ShopUI::skinSetUIs)
        .Field("scroll", &ShopUI::scroll);
    // The set id and the video requirement are fields of the entry, not of the shop, so each entry
    // can carry its own values. The shop refers to its entries through skinSetUIs.
    r.Component<SkinSetUI>("SkinSetUI")
        .Field("skinSetId", &SkinSetUI::skinSetId)
        .Field("videoRequire", &SkinSetUI::videoRequire)
        .Field("useBtn", &SkinSetUI::useBtn)
        .Field("rewardText", &SkinSetUI::rewardText)
        .Field("skeletons", &SkinSetUI::skeletons)
        .Field("houseImg", &SkinSetUI::houseImg)
        .Field("usedObj", &SkinSetUI::usedObj);
    r.Component<ScrollList>("ScrollList")
        .Field("content", &ScrollList::content)
        .Field("columns", &ScrollList::columns)
        .Field("cellSize", &ScrollList::cellSize)
        .Field("spacing", &ScrollList::spacing)
        .Field("padding", &ScrollList::padding)
        .Field("fadeDistance", &ScrollList::fadeDistance)
        .Field("moreAbove", &ScrollList::moreAbove)
        .Field("moreBelow", &ScrollList::moreBelow);
    // No fields are registered here, so a document can only place the component and has no values
    // to set on it. The same holds for StarterGiftBtn below.
    r.Component<ShopBtn>("ShopBtn");
    r.Component<SkinOfferUI>("SkinOfferUI")
        .Field("allOfferSkinSetIds", &SkinOfferUI::allOfferSkinSetIds)
        .Field("offerBtns", &SkinOfferUI::offerBtns);
    r.Component<SkinOfferBtn>("SkinOfferBtn").Field("skeletons", &SkinOfferBtn::skeletons);
    r.Component<StarterGiftBtn>("StarterGiftBtn");
}
