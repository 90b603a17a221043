/*
 * Ties two sets of strings to GamePlay: the method names that UI events call, and the field names
 * paired with member pointers. RegisterFlowTypes sets up both in one call, the methods through the
 * static UiMethods and the fields through the registry it is given. Each handler is passed the
 * GamePlay it acts on and ignores the event argument, so this code keeps no state and never looks
 * the controller up.
 */
#include "game/flow/RegisterFlowTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/runtime/AssetCodecs.h"
#include "engine/ui/UiEvent.h"
#include "game/data/ConfigAsset.h"
#include "game/data/SkinSetAsset.h"
#include "game/flow/GamePlay.h"
#include "game/gameplay/DrawLine.h"
#include "game/gameplay/HitPool.h"
#include "game/gameplay/HumanBridge.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/ParticlePool.h"
#include "game/gameplay/Walker.h"

namespace {

// The quoted names are plain strings the compiler cannot check against whatever refers to them.
// When a GamePlay method is renamed, change only the lambda's body and let the quoted name stand.
void RegisterMethods() {
    using hw::UiEventArg;
    using hw::UiMethods;
    // The play button of the home screen: normal mode, home screen away, current level.
    UiMethods::Register<GamePlay>("_Play", [](GamePlay& g, const UiEventArg&) {
        // Set before PlayCurrent, so the level starts with normal mode already in place.
        g.SetMod(EMod::normal_mod);
        g.OpenHoneUI(false, false);
        g.PlayCurrent();
    });
    UiMethods::Register<GamePlay>("_Replay", [](GamePlay& g, const UiEventArg&) {
        // With no level in play the handle gives null and only the replay runs.
        // ResultScreens::Replay takes the same two steps in the same order, then also closes the
        // result screens.
        if (Level* level = g.playingLevel.Get()) level->Done();
        g.Replay(false);
    });
    UiMethods::Register<GamePlay>("_Hint", [](GamePlay& g, const UiEventArg&) { g.Hint(true); });
    UiMethods::Register<GamePlay>("_Skip",
                                  [](GamePlay& g, const UiEventArg&) { g.SkipCurrenLevel(); });
    UiMethods::Register<GamePlay>("_GoHome", [](GamePlay& g, const UiEventArg&) { g.GoHome(); });
    UiMethods::Register<GamePlay>("_ReplayFromBegin",
                                  [](GamePlay& g, const UiEventArg&) { g.ReplayFromBegin(); });
}

}  // namespace

void RegisterFlowTypes(hw::TypeRegistry& r) {
    RegisterMethods();
    // A renamed member breaks the build here, but a mistyped key still compiles.
    r.Component<GamePlay>("GamePlay")
        .Field("data", &GamePlay::data)
        .Field("skinSetAsset", &GamePlay::skinSetAsset)
        .Field("petSDA", &GamePlay::petSDA)
        .Field("walkerPrefabs", &GamePlay::walkerPrefabs)
        .Field("hitPool", &GamePlay::hitPool)
        .Field("homePSPool", &GamePlay::homePSPool)
        .Field("superManPSPool", &GamePlay::superManPSPool)
        .Field("takeItemPSPool", &GamePlay::takeItemPSPool)
        .Field("humanBridgePrefabs", &GamePlay::humanBridgePrefabs)
        .Field("drawLine", &GamePlay::drawLine)
        .Field("levelPrefabs", &GamePlay::levelPrefabs)
        .Field("levelBonusPrefabs", &GamePlay::levelBonusPrefabs)
        .Field("levelPetModPrefabs", &GamePlay::levelPetModPrefabs)
        .Field("hintBtn", &GamePlay::hintBtn)
        .Field("homeUI", &GamePlay::homeUI)
        .Field("gameUI", &GamePlay::gameUI)
        .Field("bg", &GamePlay::bg)
        .Field("prepareUpdateUI", &GamePlay::prepareUpdateUI)
        .Field("coinText", &GamePlay::coinText)
        .Field("skinOfferUI", &GamePlay::skinOfferUI)
        .Field("chooseSkinPetModUI", &GamePlay::chooseSkinPetModUI)
        .Field("levelBonusUI", &GamePlay::levelBonusUI)
        .Field("trySkinSetController", &GamePlay::trySkinSetController)
        .Field("victoryUI", &GamePlay::victoryUI)
        .Field("loseUI", &GamePlay::loseUI)
        .Field("claimSkinUI", &GamePlay::claimSkinUI)
        .Field("slotMachine", &GamePlay::slotMachine)
        .Field("shopUI", &GamePlay::shopUI)
        .Field("petModPopup", &GamePlay::petModPopup);
}
