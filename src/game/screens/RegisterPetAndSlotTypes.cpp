/*
 * Makes the pet-mode and slot-machine components known to the type registry and their button
 * handlers known to UiMethods. Component entries go into the registry that is passed in, while
 * method entries go through static calls that take no registry. Each entry pairs a text key with a
 * C++ type, member or call, so documents depend on the keys and not on the C++ names.
 */
#include "game/screens/RegisterPetAndSlotTypes.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "game/screens/ChooseSkinPetModUI.h"
#include "game/screens/OpenSlotMachineBtn.h"
#include "game/screens/PetModBtn.h"
#include "game/screens/PetModPopup.h"
#include "game/screens/RestartLevelsBtn.h"
#include "game/screens/SMItem.h"
#include "game/screens/SkinPetModBtn.h"
#include "game/screens/SlotMachine.h"

namespace {

// The lambdas drop the event argument because these handlers take none. A key is plain text:
// renaming a C++ method leaves it unchanged, and the compiler does not notice when the two differ.
void RegisterMethods() {
    using hw::UiEventArg;
    using hw::UiMethods;
    UiMethods::Register<PetModPopup>("_playPetMod",
                                     [](PetModPopup& p, const UiEventArg&) { p._playPetMod(); });
    UiMethods::Register<PetModPopup>("_close", [](PetModPopup& p, const UiEventArg&) { p._close(); });
    UiMethods::Register<ChooseSkinPetModUI>(
        "_close", [](ChooseSkinPetModUI& c, const UiEventArg&) { c._close(); });
    UiMethods::Register<SlotMachine>("_close", [](SlotMachine& m, const UiEventArg&) { m._close(); });
    UiMethods::Register<SlotMachine>("_Spin", [](SlotMachine& m, const UiEventArg&) { m._Spin(); });
    UiMethods::Register<SlotMachine>("_FreeSpin",
                                     [](SlotMachine& m, const UiEventArg&) { m._FreeSpin(); });
}

}  // namespace

void RegisterPetAndSlotTypes(hw::TypeRegistry& r) {
    RegisterMethods();
    r.Component<PetModBtn>("PetModBtn")
        .Field("lockObj", &PetModBtn::lockObj)
        .Field("warningObj", &PetModBtn::warningObj)
        .Field("petModeText", &PetModBtn::petModeText)
        .Field("warningSeconds", &PetModBtn::warningSeconds);
    r.Component<PetModPopup>("PetModPopup");
    r.Component<SkinPetModBtn>("SkinPetModBtn").Field("skeletons", &SkinPetModBtn::skeletons);
    r.Component<ChooseSkinPetModUI>("ChooseSkinPetModUI")
        .Field("allOfferSkinSetIds", &ChooseSkinPetModUI::allOfferSkinSetIds)
        .Field("offerBtns", &ChooseSkinPetModUI::offerBtns);
    // It overrides VButton's click(), so no method is registered for it above, and its placement
    // name is a constant, not a field.
    r.Component<RestartLevelsBtn>("RestartLevelsBtn");
    // skinSetId, coin and trailColor are left out because the cell's own methods set them while
    // the game runs.
    r.Component<SMItem>("SMItem")
        .Field("trailImg", &SMItem::trailImg)
        .Field("lightImg", &SMItem::lightImg)
        .Field("skeleton", &SMItem::skeleton)
        .Field("amountText", &SMItem::amountText);
    r.Component<SlotMachine>("SlotMachine")
        .Field("originIds", &SlotMachine::originIds)
        .Field("maxSpeed", &SlotMachine::maxSpeed)
        .Field("items", &SlotMachine::items)
        .Field("priceText", &SlotMachine::priceText)
        .Field("freeSpinBtn", &SlotMachine::freeSpinBtn)
        .Field("spinBtn", &SlotMachine::spinBtn)
        .Field("openThisBtn", &SlotMachine::openThisBtn);
    r.Component<OpenSlotMachineBtn>("OpenSlotMachineBtn")
        .Field("slotMachine", &OpenSlotMachineBtn::slotMachine);
}
