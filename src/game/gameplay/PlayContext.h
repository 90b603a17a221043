#pragma once
// PlayContext: what the gameplay model reads from whoever plays it. The model (levels, stations,
// lines, walkers, obstacles) never reaches up to the flow controller; it asks the context for
// the configuration, the mode, the playing level, the worn skins and the pools, and tells the
// world what happened through events on its own objects (DrawLine, LinePath, Level), to which
// the controller subscribes.
//
// The game scene's controller implements it; model tests put a small stand-in in its place.
// PlayContext::current() finds it the way a scene singleton is found: the cached one while its
// object exists, else the first active one in the loaded scenes, else nullptr (the model then
// runs on the default configuration, without pools or skins).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "game/data/SkinSetData.h"
#include "game/gameplay/EColor.h"
#include "game/gameplay/EMod.h"
#include "game/gameplay/GameData.h"
#include "game/toolkit/Pair.h"

namespace hw {
class Component;
}
class HitPool;
class HumanBridge;
class Level;
class ParticlePool;
class Walker;

class PlayContext {
  public:
    using AttachmentList = std::vector<Pair<std::string, std::string>>;

    virtual ~PlayContext() = default;

    /// The live context (see above); nullptr when none is loaded.
    static PlayContext* current();
    /// The configuration of `ctx`, or the defaults when there is no context or no asset, so
    /// model code never has to test for them.
    static const GameData& Data(const PlayContext* ctx);
    /// Data(current()).
    static const GameData& CurrentData() { return Data(current()); }

    // ---- what is being played ---------------------------------------------------------------
    /// The configuration asset (null: defaults).
    virtual const GameData* gameData() const = 0;
    virtual EMod mode() const = 0;
    /// The level being played, or nullptr.
    virtual Level* level() const = 0;

    // ---- looks ------------------------------------------------------------------------------
    virtual SkinSetData currentSkinSetData() const = 0;
    virtual std::shared_ptr<const hw::SkeletonData> GetWalkerSkeletonDA(int colorId) const = 0;
    /// The pet skeleton worn by every walker in pet mode (null: the walkers keep their look).
    virtual std::shared_ptr<const hw::SkeletonData> petSkeleton() const = 0;
    virtual std::string GetPetSkinName(int colorId) const = 0;
    virtual AttachmentList GetPetAttachments(int colorId) const = 0;
    virtual AttachmentList GetPetHomeAttachments(int colorId) const = 0;
    virtual std::array<hw::Sprite, 2> GetHouseSprites(int colorId) const = 0;

    // ---- pools ------------------------------------------------------------------------------
    /// An inactive pooled walker of that colour, else a new copy of its template (not
    /// activated). Null when the colour has no template.
    virtual Walker* GetWalker(EColor color) = 0;
    virtual HumanBridge* GetHumanBridge(EColor color) = 0;
    virtual HitPool* hitEffects() const = 0;
    virtual ParticlePool* homeEffects() const = 0;
    virtual ParticlePool* superManEffects() const = 0;
    virtual ParticlePool* takeItemEffects() const = 0;

    // ---- what the level earns ---------------------------------------------------------------
    virtual void CollectCoin(int32_t amount) = 0;

  private:
    // The component carrying the cached context, and the context itself (same object).
    static inline hw::Handle<hw::Component> cachedOwner_;
    static inline PlayContext* cached_ = nullptr;
};
