/*
 * Runs a house from load to its last arrival. Awake settles the object's name and what is visible,
 * Start dresses the house and label for its colour and writes the first counter text, and
 * WalkerHome moves the state on with each arrival. Handles are looked up at each use and skipped
 * when null, so a house with parts left unset still counts.
 */
#include "game/gameplay/TargetStation.h"

#include "engine/core/GameObject.h"

#include "game/gameplay/PlayContext.h"
#include "game/gameplay/ParticlePool.h"

std::string TargetStation::CounterText() const {
    return std::to_string(arrivedwalkerCount) + "/" + std::to_string(walkerRequire);
}

std::string TargetStation::AuthoredName() const {
    return "[" + std::string(ColorName(_color)) + "] HOUSE";
}

void TargetStation::Awake() {
    gameObject().SetName(AuthoredName());
    jellyEffect = hw::Handle<JellyEffect>(GetComponent<JellyEffect>());
    if (hw::GameObject* lock = lockObj.Get()) lock->SetActive(_locked);
    // The renderers are switched, not their objects: a label drawn by the house's own object
    // must not take the house with it.
    if (hw::SpriteRenderer* label = labelSR.Get()) label->SetEnabled(ShowsCounter());
    if (hw::TextMesh* text = houseText.Get()) text->SetEnabled(ShowsCounter());
}

void TargetStation::RemapReferences(const hw::ReferenceRemap& remap) {
    jellyEffect = remap.Map(jellyEffect);
}

void TargetStation::Start() {
    if (PlayContext* gp = PlayContext::current())
        houseSprites = gp->GetHouseSprites(ColorIndex(_color));
    // A skin set without a house picture for this colour keeps the authored one (placeholders).
    if (hw::SpriteRenderer* sr = houseSR.Get(); sr != nullptr && houseSprites[0].Valid())
        sr->sprite = houseSprites[0];
    // The colour's index picks the label; a list too short for it, or an invalid entry, leaves the
    // authored label in place.
    int c = ColorIndex(_color);
    if (hw::SpriteRenderer* sr = labelSR.Get(); sr != nullptr &&
                                                c < static_cast<int>(labelSprites.size()) &&
                                                labelSprites[size_t(c)].Valid())
        sr->sprite = labelSprites[static_cast<size_t>(c)];
    if (hw::TextMesh* t = houseText.Get()) t->text = CounterText();
}

void TargetStation::Unlock() {
    _locked = false;
    if (hw::GameObject* lock = lockObj.Get()) lock->SetActive(false);
}

void TargetStation::PlayEffect(hw::Handle<ParticlePool> pool) {
    ParticlePool* p = pool.Get();
    if (p == nullptr) return;
    hw::ParticleEffect* fx = p->GetEntity();
    if (fx == nullptr) return;
    // Placed before it is woken, so a pooled effect does not show at its previous spot.
    fx->transform().SetPosition(transform().position());
    fx->gameObject().SetActive(true);
    fx->Play();
    homePS = fx->handle();
}

void TargetStation::WalkerHome() {
    arrivedwalkerCount += 1;
    PlayContext* gp = PlayContext::current();
    // With walkerRequire 3, the third arrival gives 3 >= 3 and switches the picture; a fourth
    // finds transfomed set and only updates the counter and effects. Without a full-house picture
    // the flag stays false and the extra effect is skipped too.
    if (!transfomed && houseSprites[1].Valid() && arrivedwalkerCount >= walkerRequire) {
        transfomed = true;
        if (hw::SpriteRenderer* sr = houseSR.Get()) sr->sprite = houseSprites[1];
        if (gp != nullptr) PlayEffect(hw::Handle<ParticlePool>(gp->superManEffects()));
    }
    if (hw::TextMesh* t = houseText.Get()) t->text = CounterText();
    if (gp != nullptr) PlayEffect(hw::Handle<ParticlePool>(gp->homeEffects()));
    if (JellyEffect* j = jellyEffect.Get()) j->AddForce(5);
}
