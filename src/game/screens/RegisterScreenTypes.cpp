#include "game/screens/RegisterScreenTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "game/screens/ChooseSkinPetModUI.h"
#include "game/screens/CoinText.h"
#include "game/screens/LevelBonusUI.h"
#include "game/screens/LevelText.h"
#include "game/screens/LoseUI.h"
#include "game/screens/PetModPopup.h"
#include "game/screens/RateGame.h"
#include "game/screens/SkinOfferUI.h"
#include "game/screens/SlotMachine.h"
#include "game/screens/TrySkinSetController.h"
#include "game/screens/VictoryUI.h"

namespace {

void RegisterMethods() {
    using hw::UiEventArg;
    using hw::UiMethods;
    UiMethods::Register<VictoryUI>("_NextLevel",
                                   [](VictoryUI& v, const UiEventArg&) { v._NextLevel(); });
    UiMethods::Register<VictoryUI>("_Replay", [](VictoryUI& v, const UiEventArg&) { v._Replay(); });
    UiMethods::Register<VictoryUI>("_Home", [](VictoryUI& v, const UiEventArg&) { v._Home(); });
    UiMethods::Register<LoseUI>("_NextLevel", [](LoseUI& l, const UiEventArg&) { l._NextLevel(); });
    UiMethods::Register<LoseUI>("_Replay", [](LoseUI& l, const UiEventArg&) { l._Replay(); });
    UiMethods::Register<LoseUI>("_Home", [](LoseUI& l, const UiEventArg&) { l._Home(); });
    UiMethods::Register<LevelBonusUI>("_Accept",
                                      [](LevelBonusUI& b, const UiEventArg&) { b._Accept(); });
    UiMethods::Register<LevelBonusUI>("_Reject",
                                      [](LevelBonusUI& b, const UiEventArg&) { b._Reject(); });
}

}  // namespace

void RegisterScreenTypes(hw::TypeRegistry& r) {
    RegisterMethods();
    r.Component<VictoryUI>("VictoryUI");
    r.Component<LoseUI>("LoseUI");
    r.Component<LevelBonusUI>("LevelBonusUI");
    r.Component<CoinText>("CoinText").Field("text", &CoinText::text);
    r.Component<LevelText>("LevelText")
        .Field("showCurrentLevel", &LevelText::showCurrentLevel)
        .Field("levelText", &LevelText::levelText);
    r.Component<TrySkinSetController>("TrySkinSetController");
    r.Component<SkinOfferUI>("SkinOfferUI");
    r.Component<PetModPopup>("PetModPopup");
    r.Component<ChooseSkinPetModUI>("ChooseSkinPetModUI");
    r.Component<SlotMachine>("SlotMachine");
    r.Component<RateGame>("RateGame");
}
