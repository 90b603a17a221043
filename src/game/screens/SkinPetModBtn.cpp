/*
 * Shows one pet skin on the preview pets and, after a rewarded video, wears it and restarts the
 * level. SetData has to come before a press, because claimSuccess uses the id and the panel stored
 * there.
 */
#include "game/screens/SkinPetModBtn.h"

#include "engine/anim/SkeletonAnimation.h"
#include "game/data/records/PetModData.h"
#include "game/flow/GamePlay.h"
#include "game/screens/ChooseSkinPetModUI.h"
#include "game/screens/RewardedFor.h"

void SkinPetModBtn::SetData(hw::Handle<ChooseSkinPetModUI> ui, const PetSkinData& data,
                            int32_t skinPetId) {
    chooseSkinUI = ui;
    skinData = data;
    skinId = skinPetId;
    for (size_t i = 0; i < skeletons.size(); ++i) {
        hw::SkeletonAnimation* sk = skeletons[i].Get();
        if (sk == nullptr) continue;
        // A pet skin short of a colour keeps that preview as it was.
        if (i < skinData.skinNames.size()) sk->SetSkin(skinData.skinNames[i]);
        // The order matters: the slots are reset after the skin change, and the skin's own
        // attachments go on last, since a later reset would undo them.
        sk->skeleton().SetSlotsToSetupPose();
        sk->Refresh();
        if (i < skinData.attachments.size())
            for (const auto& p : skinData.attachments[i].attachments) sk->SetAttachment(p.t1, p.t2);
    }
}

void SkinPetModBtn::click() {
    ShowRewardedFor(*this, [this] { claimSuccess(); }, kPlacement);
}

void SkinPetModBtn::claimSuccess() {
    GamePlay* gp = GamePlay::instance();
    if (gp == nullptr) return;
    // Worn before Replay so the restarted level can use it. Without pet data the level still
    // restarts and the panel closes.
    if (gp->petmodData != nullptr) gp->petmodData->UserSkinSet(skinId);
    gp->Replay(true);
    if (ChooseSkinPetModUI* ui = chooseSkinUI.Get()) ui->_close();
}
