/*
 * Checks the authored fields of the slot-machine and pet-mode components on one object and hands
 * each problem to a ScreenCheckLines built from the object, the file, the component's name and the
 * output list. The slot machine's skin ids are also held against the catalogue, which is found by
 * walking the object tree of the scene.
 */
#include "game/screens/PetSlotCheck.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/SkinSetAsset.h"
#include "game/flow/GamePlay.h"
#include "game/screens/ChooseSkinPetModUI.h"
#include "game/screens/PetModBtn.h"
#include "game/screens/ScreenCheckLines.h"
#include "game/screens/SMItem.h"
#include "game/screens/SkinPetModBtn.h"
#include "game/screens/SlotMachine.h"

namespace {

using Lines = ScreenCheckLines;

// The catalogue of the controller placed in the same document, if any.
const SkinSetAsset* Catalogue(const hw::GameObject& go) {
    const hw::Scene* scene = go.scene();
    // A null result means there is nothing to compare with, and the caller then skips only the
    // catalogue check.
    if (scene == nullptr) return nullptr;
    for (const hw::GameObject* root : scene->roots()) {
        std::vector<const hw::GameObject*> stack{root};
        while (!stack.empty()) {
            const hw::GameObject* g = stack.back();
            stack.pop_back();
            // The first GamePlay met ends the search, even when its skinSetAsset is empty; a
            // second one is not looked at.
            if (const GamePlay* gp = g->GetComponent<GamePlay>()) return gp->skinSetAsset.get();
            for (const hw::Transform* c : g->transform().children()) stack.push_back(&c->gameObject());
        }
    }
    return nullptr;
}

void CheckSlotMachine(const SlotMachine& m, Lines& r) {
    r.NeedAll("items", m.items);
    r.Need("priceText", m.priceText);
    r.Need("freeSpinBtn", m.freeSpinBtn);
    r.Need("spinBtn", m.spinBtn);
    if (m.maxSpeed <= 0) r.Add("maxSpeed", "must be above 0 (cells per second)");
    // Fewer sets than cells is fine: 3 ids for 8 cells pass, 9 are reported.
    if (m.originIds.size() > m.items.size())
        r.Add("originIds", std::to_string(m.originIds.size()) + " skin sets for " +
                               std::to_string(m.items.size()) + " cells; at most one per cell");
    const SkinSetAsset* cat = Catalogue(r.go);
    for (size_t i = 0; i < m.originIds.size(); ++i) {
        const int32_t id = m.originIds[i];
        const std::string field = "originIds[" + std::to_string(i) + "]";
        // Zero is refused although it is below the catalogue's size. With 12 sets, ids 1 to 11
        // pass and 12 is reported as not in the catalogue.
        if (id <= 0)
            r.Add(field, "skin set " + std::to_string(id) + " is not a positive id");
        else if (cat != nullptr && id >= static_cast<int32_t>(cat->skinSetDatas.size()))
            r.Add(field, "skin set " + std::to_string(id) + " is not in the skin catalogue (" +
                             std::to_string(cat->skinSetDatas.size()) + " sets)");
        // Counts only the entries before i, so the first use passes and each repeat gets its own
        // line: for 3, 5, 3 only originIds[2] is reported. An id already reported above is still
        // tested here.
        if (std::count(m.originIds.begin(), m.originIds.begin() + static_cast<std::ptrdiff_t>(i),
                       id) > 0)
            r.Add(field, "skin set " + std::to_string(id) + " is listed twice");
    }
}

}  // namespace

// The blocks are independent: an object carrying several of these components gets the checks of
// each, and one with none of them adds nothing.
void CheckPetAndSlotScreens(const hw::GameObject& go, const std::string& file,
                            std::vector<std::string>& out) {
    if (const SlotMachine* m = go.GetComponent<SlotMachine>()) {
        Lines r{go, file, "SlotMachine", out};
        CheckSlotMachine(*m, r);
    }
    if (const SMItem* it = go.GetComponent<SMItem>()) {
        Lines r{go, file, "SMItem", out};
        r.Need("trailImg", it->trailImg);
        r.Need("lightImg", it->lightImg);
        r.Need("skeleton", it->skeleton);
        r.Need("amountText", it->amountText);
        // The parent is looked at only when the text is set; an unset one is left to the Need call
        // above.
        if (it->amountText.Get() != nullptr && it->amountText.Get()->transform().parent() == nullptr)
            r.Add("amountText", "has no parent (the coin pile)");
    }
    if (const PetModBtn* b = go.GetComponent<PetModBtn>()) {
        Lines r{go, file, "PetModBtn", out};
        r.Need("lockObj", b->lockObj);
        r.Need("warningObj", b->warningObj);
        r.Need("petModeText", b->petModeText);
    }
    if (const ChooseSkinPetModUI* c = go.GetComponent<ChooseSkinPetModUI>()) {
        Lines r{go, file, "ChooseSkinPetModUI", out};
        r.NeedAll("offerBtns", c->offerBtns);
        // With 3 offer buttons, 3 ids are reported and 4 pass.
        if (c->allOfferSkinSetIds.size() < c->offerBtns.size() + 1)
            r.Add("allOfferSkinSetIds", "needs one more pet skin than offer buttons (the worn "
                                        "one is never offered)");
    }
    if (const SkinPetModBtn* b = go.GetComponent<SkinPetModBtn>()) {
        Lines r{go, file, "SkinPetModBtn", out};
        if (b->skeletons.size() != 4) r.Add("skeletons", "needs four, one per walker colour");
        // Goes by the list's real length, so a wrong count and an empty entry are reported
        // separately: three skeletons with the second unset give two lines.
        for (size_t i = 0; i < b->skeletons.size(); ++i)
            if (b->skeletons[i].Get() == nullptr)
                r.Add("skeletons[" + std::to_string(i) + "]", "not set");
    }
}
