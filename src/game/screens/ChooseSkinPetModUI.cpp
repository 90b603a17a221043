/*
 * Decides at a level start whether to offer pet skins, and fills the panel when it does. Check
 * counts its calls, filters and thins the authored list, then shows the panel and hands each
 * button its skin.
 */
#include "game/screens/ChooseSkinPetModUI.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/data/records/PetModData.h"
#include "game/flow/GamePlay.h"
#include "game/screens/SkinPetModBtn.h"

bool ChooseSkinPetModUI::Check() {
    GamePlay* gp = GamePlay::instance();
    checkCount += 1;
    if (checkCount < GamePlay::Data(gp).choosePetSkinSpace) return false;
    // Reset before the candidates are examined, so a failed offer also waits the full interval
    // again.
    checkCount = 0;
    const int32_t worn = gp != nullptr && gp->petmodData != nullptr ? gp->petmodData->currentSkinId : 0;
    std::vector<int32_t> candidates;
    for (int32_t id : allOfferSkinSetIds)
        if (id != worn) candidates.push_back(id);
    if (candidates.size() < offerBtns.size() || gp == nullptr) return false;
    hw::Random& random = engine().random();
    // Dropping random entries, rather than picking them, leaves the survivors distinct and in
    // authored order: 1, 3, 4, 5 with three buttons may become 1, 3, 5.
    while (candidates.size() > offerBtns.size())
        candidates.erase(candidates.begin() +
                         random.Range(0, static_cast<int>(candidates.size())));
    // Shown before the buttons are dressed: a preview woken for the first time by being shown
    // would otherwise start again from its bare setup.
    gameObject().SetActive(true);
    for (size_t i = 0; i < offerBtns.size(); ++i)
        if (SkinPetModBtn* b = offerBtns[i].Get())
            b->SetData(handle(), gp->GetPetSkinData(candidates[i]), candidates[i]);
    return true;
}

void ChooseSkinPetModUI::_close() {
    gameObject().SetActive(false);
}
