/*
 * Fills the type registry with the result screens, the coin and level captions, the buttons and
 * the rating prompt, and then calls the two other registration functions for the skin and the pet
 * and slot screens. One call to RegisterScreenTypes therefore covers all three groups, and each
 * group registers its own UI methods along with its components. Fields are bound by member pointer
 * under a text key; members without a key stay at their C++ defaults until code sets them.
 */
#include "game/screens/RegisterScreenTypes.h"

#include <spdlog/spdlog.h>

#include "engine/anim/ParticleEffect.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/AssetCodecs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvent.h"
#include "game/screens/ClaimSkin.h"
#include "game/screens/CoinManager.h"
#include "game/screens/CoinText.h"
#include "game/screens/FlyCoin.h"
#include "game/screens/HintBtn.h"
#include "game/screens/HomeBtn.h"
#include "game/screens/IAReviewManager.h"
#include "game/screens/LevelBonusUI.h"
#include "game/screens/LevelText.h"
#include "game/screens/LoseUI.h"
#include "game/screens/NextLevelBtn.h"
#include "game/screens/PlayButton.h"
#include "game/screens/RateGame.h"
#include "game/screens/RegisterPetAndSlotTypes.h"
#include "game/screens/RegisterSkinScreens.h"
#include "game/screens/ReplayBtn.h"
#include "game/screens/SkinOfferUI.h"
#include "game/screens/SkinProcessUI.h"
#include "game/screens/SkipBtn.h"
#include "game/screens/TrySkinSetController.h"
#include "game/screens/VictoryUI.h"
#include "game/screens/WatchAdForFun.h"

namespace {

// Gives buttons a name to call for handlers that are ordinary methods. All but one of the lambdas
// ignore the event argument; the rating prompt needs it to tell its stars apart.
void RegisterMethods() {
    using hw::UiEventArg;
    using hw::UiMethods;
    UiMethods::Register<LevelBonusUI>("_accept",
                                      [](LevelBonusUI& b, const UiEventArg&) { b._accept(); });
    UiMethods::Register<LevelBonusUI>("_reject",
                                      [](LevelBonusUI& b, const UiEventArg&) { b._reject(); });
    UiMethods::Register<ClaimSkin>("_claim", [](ClaimSkin& c, const UiEventArg&) { c._claim(); });
    UiMethods::Register<ClaimSkin>("_ignoreIt",
                                   [](ClaimSkin& c, const UiEventArg&) { c._ignoreIt(); });
    UiMethods::Register<PlayButton>("_click", [](PlayButton& p, const UiEventArg&) { p._click(); });
    // Each star toggle is bound with its own 0-based star index as the fixed argument.
    UiMethods::Register<RateGame>("_Rate", [](RateGame& r, const UiEventArg& a) {
        // The kind is tested first because the integer counts only for an Int argument. Index 0 is
        // one star and 4 is five stars; a value such as -1 or 5 is logged with the object's name
        // and dropped, so the earlier rating stays and the confirm button is not enabled.
        if (a.kind != UiEventArg::Kind::Int || a.i < 0 || a.i > 4) {
            spdlog::error("{}: RateGame._Rate needs a star index 0..4 as its argument",
                          r.gameObject().name());
            return;
        }
        r._Rate(static_cast<int>(a.i));
    });
}

}  // namespace

void RegisterScreenTypes(hw::TypeRegistry& r) {
    RegisterMethods();
    r.Component<VictoryUI>("VictoryUI")
        .Field("coinValue", &VictoryUI::coinValue)
        .Field("panel", &VictoryUI::panel)
        .Field("skinProcessUI", &VictoryUI::skinProcessUI)
        .Field("bonusCoinText", &VictoryUI::bonusCoinText)
        .Field("winPS", &VictoryUI::winPS)
        .Field("optionBtns", &VictoryUI::optionBtns)
        .Field("sideBtns", &VictoryUI::sideBtns);
    r.Component<LoseUI>("LoseUI")
        .Field("skipBtn", &LoseUI::skipBtn)
        .Field("nextBtn", &LoseUI::nextBtn)
        .Field("blockRayImage", &LoseUI::blockRayImage);
    r.Component<ClaimSkin>("ClaimSkin")
        .Field("loseItBtn", &ClaimSkin::loseItBtn)
        .Field("rewardIcon", &ClaimSkin::rewardIcon)
        .Field("one00PercentsObj", &ClaimSkin::one00PercentsObj)
        .Field("bonusCoinText", &ClaimSkin::bonusCoinText)
        .Field("claimContentText", &ClaimSkin::claimContentText)
        .Field("labelImg", &ClaimSkin::labelImg)
        .Field("labelSprites", &ClaimSkin::labelSprites)
        .Field("skeletons", &ClaimSkin::skeletons);
    r.Component<FlyCoin>("FlyCoin");
    r.Component<CoinManager>("CoinManager")
        .Field("coinPrefab", &CoinManager::coinPrefab)
        .Field("coinUITrfm", &CoinManager::coinUITrfm)
        .Field("worldUnit", &CoinManager::worldUnit);
    // PlayButton is a plain component, so its _click has to be registered by name above.
    // ReplayBtn, further down, overrides VButton's click() and has no entry there.
    r.Component<PlayButton>("PlayButton");
    r.Component<NextLevelBtn>("NextLevelBtn");
    r.Component<ReplayBtn>("ReplayBtn");
    r.Component<SkipBtn>("SkipBtn");
    r.Component<HintBtn>("HintBtn");
    r.Component<HomeBtn>("HomeBtn");
    r.Component<WatchAdForFun>("WatchAdForFun");
    // It has no authored fields, but its _accept and _reject are registered above.
    r.Component<LevelBonusUI>("LevelBonusUI");
    r.Component<CoinText>("CoinText").Field("text", &CoinText::text);
    r.Component<LevelText>("LevelText")
        .Field("showCurrentLevel", &LevelText::showCurrentLevel)
        .Field("levelText", &LevelText::levelText);
    // The play count and the chosen star are not fields: both start at 0 in a new component, and
    // OnEnable then sets the star to 3. The rated flag and the last day come from the preferences.
    r.Component<RateGame>("RateGame")
        .Field("maxPlayCount", &RateGame::maxPlayCount)
        .Field("toggles", &RateGame::toggles)
        .Field("ratePanel", &RateGame::ratePanel)
        .Field("thanksPanel", &RateGame::thanksPanel)
        .Field("rateBtn", &RateGame::rateBtn);
    // RateGame finds this component through IAReviewManager::instance() and not through a field.
    // Without one in the scene, a rating of four or five stars only logs a warning and closes the
    // prompt.
    r.Component<IAReviewManager>("IAReviewManager")
        .Field("AndroidRatingURI", &IAReviewManager::AndroidRatingURI)
        .Field("IOSRatingURI", &IAReviewManager::IOSRatingURI)
        .Field("STORE_APP_ID", &IAReviewManager::STORE_APP_ID);
    // Both functions add to the same registry, so a component key must not be used for two
    // different types across the three groups.
    RegisterSkinScreenTypes(r);
    RegisterPetAndSlotTypes(r);
}
