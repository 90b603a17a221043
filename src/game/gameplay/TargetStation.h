#pragma once
// TargetStation: a house waiting for `walkerRequire` walkers of its colour. It counts arrivals
// on its label, switches to its full-house picture once, and wobbles. A locked house kills the
// walkers that reach it until a key unlocks it. Named after its colour when loaded; a house
// for one walker shows no label or counter.
//
// Authored: walkerRequire, _color, _locked, houseText, houseSR, labelSR, lockObj,
// defaultHouseSprites, labelSprites.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/gameplay/EColor.h"
#include "game/toolkit/JellyEffect.h"

class TargetStation : public hw::ComponentT<TargetStation> {
  public:
    int32_t walkerRequire = 1;
    EColor _color = EColor::blue;
    bool _locked = false;
    hw::Handle<hw::TextMesh> houseText;
    hw::Handle<hw::SpriteRenderer> houseSR;
    hw::Handle<hw::SpriteRenderer> labelSR;
    hw::Handle<hw::GameObject> lockObj;
    std::vector<hw::Sprite> defaultHouseSprites;
    std::vector<hw::Sprite> labelSprites;
    /// [0] normal, [1] full house (may be empty), from the current skin set.
    std::array<hw::Sprite, 2> houseSprites{};
    hw::Handle<JellyEffect> jellyEffect;
    int32_t arrivedwalkerCount = 0;
    bool transfomed = false;
    hw::Handle<hw::ParticleEffect> homePS;

    EColor color() const { return _color; }
    bool locked() const { return _locked; }
    bool qualified() const { return arrivedwalkerCount >= walkerRequire; }
    /// "arrived/required", as the counter shows it.
    std::string CounterText() const;
    /// "[" + colour name + "] HOUSE": the name the object is given when loaded.
    std::string AuthoredName() const;
    /// The label and its counter show only on a house that waits for more than one walker.
    bool ShowsCounter() const { return walkerRequire > 1; }

    void Unlock();
    void WalkerHome();

    void Awake() override;
    void Start() override;
    void RemapReferences(const hw::ReferenceRemap& remap) override;

  private:
    void PlayEffect(hw::Handle<class ParticlePool> pool);
};
