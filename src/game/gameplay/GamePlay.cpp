/*
 * Answers the model's questions about skins, walkers and the level being played. Skin look-ups go
 * from the player's records to a skin set id, then to the catalogue, then to the entry for a
 * colour; a missing link gives an empty value instead of a failure. Calls about play are passed to
 * the level in playingLevel and do nothing without one.
 */
#include "game/gameplay/GamePlay.h"

#include <spdlog/spdlog.h>

#include "game/data/records/PetModData.h"
#include "game/data/records/UserData.h"
#include "game/gameplay/HitPool.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/ParticlePool.h"
#include "game/gameplay/Walker.h"

namespace {

// Returns a copy, so the pet look-ups below may pass a member of a temporary record. An index
// outside the list, such as 4 in a list of four, gives an empty T.
template <class T>
T At(const std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : T{};
}

}  // namespace

const GameData& GamePlay::Data(const GamePlay* gp) {
    static const GameData defaults;
    return gp != nullptr && gp->data != nullptr ? *gp->data : defaults;
}

// The handle lists are mapped entry by entry. A handle member added to the class needs its line
// here too, or it keeps its old target.
void GamePlay::RemapReferences(const hw::ReferenceRemap& remap) {
    for (auto& h : walkerPrefabs) h = remap.Map(h);
    for (auto& h : walkersPool) h = remap.Map(h);
    hitPool = remap.Map(hitPool);
    homePSPool = remap.Map(homePSPool);
    superManPSPool = remap.Map(superManPSPool);
    takeItemPSPool = remap.Map(takeItemPSPool);
    playingLevel = remap.Map(playingLevel);
}

// The pool is searched by state alone, so the caller must activate the walker before asking for
// that colour again; otherwise the same one is handed out twice. Entries whose walker is gone are
// skipped.
Walker* GamePlay::GetWalker(EColor color) {
    for (const auto& h : walkersPool)
        if (Walker* w = h.Get();
            w != nullptr && !w->gameObject().activeInHierarchy() && w->color() == color)
            return w;
    Walker* tmpl = At(walkerPrefabs, ColorIndex(color)).Get();
    if (tmpl == nullptr) {
        spdlog::error("GamePlay: no walker template for colour {}", ColorName(color));
        return nullptr;
    }
    Walker* w = engine().Instantiate(*tmpl, &transform());
    if (w != nullptr) walkersPool.push_back(w->handle());
    return w;
}

SkinSetData GamePlay::GetSkinSetData(int skinSetId) const {
    return skinSetAsset != nullptr ? skinSetAsset->GetSkinSetData(skinSetId) : SkinSetData{};
}

SkinSetData GamePlay::currentSkinSetData() const {
    return GetSkinSetData(userData != nullptr ? userData->usingSkinSetId() : 0);
}

PetSkinData GamePlay::GetPetSkinData(int skinSetId) const {
    return skinSetAsset != nullptr ? skinSetAsset->GetPetSkinData(skinSetId) : PetSkinData{};
}

PetSkinData GamePlay::currentPetSkinData() const {
    return GetPetSkinData(petmodData != nullptr ? petmodData->currentSkinId : 0);
}

std::shared_ptr<const hw::SkeletonData> GamePlay::GetWalkerSkeletonDA(int colorId) const {
    return currentSkinSetData().GetWalkerSkeleton(colorId);
}

std::string GamePlay::GetPetSkinName(int colorId) const {
    return At(currentPetSkinData().skinNames, colorId);
}

GamePlay::AttachmentList GamePlay::GetPetAttachments(int colorId) const {
    return At(currentPetSkinData().attachments, colorId).attachments;
}

GamePlay::AttachmentList GamePlay::GetPetHomeAttachments(int colorId) const {
    return At(currentPetSkinData().homeAttachments, colorId).attachments;
}

std::array<hw::Sprite, 2> GamePlay::GetHouseSprites(int colorId) const {
    return currentSkinSetData().GetHomeSprs(colorId);
}

// Ends reported before the level plays are not counted. Level::CheckAndGo sets isPlaying after all
// lines have started, then has the early ends reported again.
void GamePlay::CheckWin() {
    Level* level = playingLevel.Get();
    if (level == nullptr || !level->isPlaying) return;
    ++judgeRequests;
}

bool GamePlay::CheckAndGo() {
    Level* level = playingLevel.Get();
    return level != nullptr && level->CheckAndGo();
}

void GamePlay::Hint(bool showReward) {
    (void)showReward;  // the rewarded path needs the ad bridge
    if (Level* level = playingLevel.Get()) level->OpenHints();
}

void GamePlay::CloseTutorial() {
    if (Level* level = playingLevel.Get()) level->CloseTutorial();
}
