/*
 * Decides at level starts whether to open the skin offer, and fills its buttons. Check counts its
 * calls, gathers the sets the player lacks, thins them to the number of buttons and dresses the
 * buttons before showing the panel.
 */
#include "game/screens/SkinOfferUI.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/data/GameManager.h"
#include "game/data/records/UserData.h"
#include "game/flow/GamePlay.h"
#include "game/screens/SkinOfferBtn.h"
#include "game/screens/SkinSetIds.h"

void SkinOfferUI::Awake() {
    Adopt();
}

// The panel starts hidden, so the first Check may come before Awake: the buttons learn their
// panel at either.
void SkinOfferUI::Adopt() {
    for (const auto& h : offerBtns)
        if (SkinOfferBtn* b = h.Get()) b->offerUI = handle();
}

bool SkinOfferUI::Check() {
    checkCount += 1;
    if (checkCount < GamePlay::Data(GamePlay::instance()).skinOfferSpace) return false;
    // Reset before the other conditions, so a decision without an offer also uses up the interval:
    // with skinOfferSpace 3, calls 3, 6 and 9 decide.
    checkCount = 0;
    GameManager* gm = GameManager::instance();
    if (gm == nullptr || offerBtns.empty()) return false;
    const UserData& u = gm->userData();
    std::vector<int32_t> candidates;
    for (int32_t id : allOfferSkinSetIds)
        if (skin_ids::Known(id, "SkinOfferUI.allOfferSkinSetIds") &&
            !u.boughtSkinSetIds.Contains(id))
            candidates.push_back(id);
    if (candidates.size() < offerBtns.size()) return false;
    // Removing random entries, instead of picking them, keeps the authored order: {1, 2, 4, 7}
    // less indices 1 and then 2 leaves {1, 4}.
    while (candidates.size() > offerBtns.size()) {
        const int i = engine().random().Range(0, static_cast<int>(candidates.size()));
        candidates.erase(candidates.begin() + i);
    }
    Adopt();
    for (size_t i = 0; i < offerBtns.size(); ++i)
        if (SkinOfferBtn* b = offerBtns[i].Get()) b->SetSkinSet(candidates[i]);
    gameObject().SetActive(true);
    return true;
}

void SkinOfferUI::_Close() {
    gameObject().SetActive(false);
}
