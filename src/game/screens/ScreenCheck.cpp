/*
 * Walks a tree of game objects and lists what is missing on its screens, without changing the
 * objects. For each object, Check looks for the known screen components, reports on those it
 * finds, then runs the pet and slot checks and goes on to the children. Lines are added to the
 * caller's vector, a parent's before its children's, and earlier entries stay.
 */
#include "game/screens/ScreenCheck.h"

#include "engine/anim/ParticleEffect.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/ClaimSkin.h"
#include "game/screens/CoinManager.h"
#include "game/screens/FlyCoin.h"
#include "game/screens/LoseUI.h"
#include "game/screens/PetSlotCheck.h"
#include "game/screens/ScreenCheckLines.h"
#include "game/screens/SkinProcessUI.h"
#include "game/screens/VictoryUI.h"

namespace {

using Reporter = ScreenCheckLines;

void Check(const hw::GameObject& go, const std::string& file, std::vector<std::string>& out) {
    if (const VictoryUI* v = go.GetComponent<VictoryUI>()) {
        Reporter r{go, file, "VictoryUI", out};
        r.Need("panel", v->panel);
        r.Need("bonusCoinText", v->bonusCoinText);
        // A missing text is already reported by Need, so the parent is tested only when there is a
        // text to ask.
        if (v->bonusCoinText.Get() != nullptr &&
            v->bonusCoinText.Get()->transform().parent() == nullptr)
            r.Add("bonusCoinText", "has no parent (the coin badge)");
        r.Need("winPS", v->winPS);
        r.Need("skinProcessUI", v->skinProcessUI);
        r.NeedAll("optionBtns", v->optionBtns);
    }
    if (const LoseUI* l = go.GetComponent<LoseUI>()) {
        Reporter r{go, file, "LoseUI", out};
        r.Need("skipBtn", l->skipBtn);
        r.Need("nextBtn", l->nextBtn);
        r.Need("blockRayImage", l->blockRayImage);
        // The panel is found by position and not by a field, so the line names the child instead
        // of a member.
        if (l->Panel() == nullptr) r.Add("(first child)", "no panel");
    }
    if (const ClaimSkin* c = go.GetComponent<ClaimSkin>()) {
        Reporter r{go, file, "ClaimSkin", out};
        r.Need("loseItBtn", c->loseItBtn);
        r.Need("rewardIcon", c->rewardIcon);
        r.Need("one00PercentsObj", c->one00PercentsObj);
        r.Need("bonusCoinText", c->bonusCoinText);
        r.Need("claimContentText", c->claimContentText);
        r.Need("labelImg", c->labelImg);
        // One sprite is still too few; a third or later one is not reported.
        if (c->labelSprites.size() < 2) r.Add("labelSprites", "needs two sprites");
        r.NeedAll("skeletons", c->skeletons);
    }
    if (const CoinManager* m = go.GetComponent<CoinManager>()) {
        Reporter r{go, file, "CoinManager", out};
        r.Need("coinPrefab", m->coinPrefab);
        r.Need("coinUITrfm", m->coinUITrfm);
    }
    // This runs on every visited object because that check covers only the object itself and
    // leaves the walk to this function.
    CheckPetAndSlotScreens(go, file, out);
    for (const hw::Transform* child : go.transform().children())
        Check(child->gameObject(), file, out);
}

}  // namespace

void CheckScreenReferences(const hw::GameObject& root, const std::string& file,
                           std::vector<std::string>& problems) {
    Check(root, file, problems);
}
