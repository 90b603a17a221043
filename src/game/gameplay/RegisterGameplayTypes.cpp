/*
 * Fills one type registry with the vocabulary that gameplay documents use: layer names first, then
 * enum names, plain data structs and components, and last the line drawing and obstacle types
 * through their own functions. Each entry pairs a text key with a member pointer, so documents
 * depend on the key and code on the member. A second function hooks the two configuration structs
 * to the asset store, relying on the field descriptions made by the first.
 */
#include "game/gameplay/RegisterGameplayTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/runtime/AssetCodecs.h"
#include "game/data/ConfigAsset.h"
#include "game/data/SkinSetAsset.h"
#include "game/gameplay/DrawLine.h"
#include "game/gameplay/EMod.h"
#include "game/gameplay/EffectSkeleton.h"
#include "game/gameplay/GameData.h"
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/Hint.h"
#include "game/gameplay/HitPool.h"
#include "game/gameplay/HumanBridge.h"
#include "game/gameplay/LayerMaskField.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LinePath.h"
#include "game/gameplay/ParticlePool.h"
#include "game/gameplay/RegisterDrawLine.h"
#include "game/gameplay/RegisterObstacles.h"
#include "game/gameplay/StartStation.h"
#include "game/gameplay/TargetStation.h"
#include "game/gameplay/Walker.h"

// Members that are left out are run-time state, which the components fill themselves. A new
// authored member needs its own Field line here before this registry can bind it.
void RegisterGameplayTypes(hw::TypeRegistry& r) {
    // Named both for documents and for masks built in code (LayerMask::GetMask).
    const std::pair<const char*, int> layers[] = {{"Wall", kLayerWall},
                                                  {"Walker", kLayerWalker},
                                                  {"House", kLayerHouse},
                                                  {"Trap", kLayerTrap},
                                                  {"WalkerTouch", kLayerWalkerTouch}};
    // The two calls take the same pair in opposite order: the registry wants the name first,
    // LayerMask the number first.
    for (const auto& [name, layer] : layers) {
        r.Layer(name, layer);
        // This call is static, so the name is set outside `r`; filling a second registry writes
        // the same five names again.
        hw::LayerMask::SetLayerName(layer, name);
    }

    // The strings are the spellings documents use, independent of the enumerators; a new colour
    // needs a line here before a document can name it.
    r.Enum<EColor>({{"blue", EColor::blue},
                    {"green", EColor::green},
                    {"pink", EColor::pink},
                    {"yellow", EColor::yellow}});
    // The mode matters beyond looks: StartStation::SetPath changes the line through PlusPosition
    // when it is pet_mod.
    r.Enum<EMod>({{"normal_mod", EMod::normal_mod}, {"pet_mod", EMod::pet_mod}});

    using StringPair = Pair<std::string, std::string>;
    // Registered under the bare name "Pair", yet it covers only the string-to-string
    // instantiation; a Pair of other types is a different C++ type and is not described by this
    // entry.
    r.Struct<StringPair>("Pair").Field("t1", &StringPair::t1).Field("t2", &StringPair::t2);
    r.Struct<PetAttachment>("PetAttachment").Field("attachments", &PetAttachment::attachments);
    r.Struct<PetSkinData>("PetSkinData")
        .Field("skinNames", &PetSkinData::skinNames)
        .Field("attachments", &PetSkinData::attachments)
        .Field("homeAttachments", &PetSkinData::homeAttachments);
    r.Struct<SkinSetData>("SkinSetData")
        .Field("Id", &SkinSetData::Id)
        .Field("walkerSkeletonDataAssets", &SkinSetData::walkerSkeletonDataAssets)
        .Field("home1Sprites", &SkinSetData::home1Sprites)
        .Field("homeSuccessSprites", &SkinSetData::homeSuccessSprites)
        .Field("lookDirection", &SkinSetData::lookDirection);
    // Ordinary skins and pet skins are kept as two separate lists under one asset.
    r.Struct<SkinSetAsset>("SkinSetAsset")
        .Field("skinSetDatas", &SkinSetAsset::skinSetDatas)
        .Field("petSkinSetDatas", &SkinSetAsset::petSkinSetDatas);

    // PlayContext::Data hands out a default-constructed GameData when no asset is present, so a
    // new setting needs a usable member initialiser as well as its line here. Sound lists such as
    // itemTriggers are shared: both LockKey and ScrollDoor draw from that one.
    r.Struct<GameData>("GameData")
        .Field("levelUnlockPetMod", &GameData::levelUnlockPetMod)
        .Field("slotMachineSpend", &GameData::slotMachineSpend)
        .Field("starterPackSkinSetId", &GameData::starterPackSkinSetId)
        .Field("starterPackCoinBonus", &GameData::starterPackCoinBonus)
        .Field("slotMachineCoinRange", &GameData::slotMachineCoinRange)
        .Field("endGameSkinSet", &GameData::endGameSkinSet)
        .Field("levelBonusSpace", &GameData::levelBonusSpace)
        .Field("skinOfferSpace", &GameData::skinOfferSpace)
        .Field("choosePetSkinSpace", &GameData::choosePetSkinSpace)
        .Field("walkDuration", &GameData::walkDuration)
        .Field("colors", &GameData::colors)
        .Field("platformLM", &GameData::platformLM)
        .Field("walkerLM", &GameData::walkerLM)
        .Field("homeLM", &GameData::homeLM)
        .Field("trapLM", &GameData::trapLM)
        .Field("draw", &GameData::draw)
        .Field("hint", &GameData::hint)
        .Field("lose", &GameData::lose)
        .Field("win", &GameData::win)
        .Field("collectCoin", &GameData::collectCoin)
        .Field("slotMachineClear", &GameData::slotMachineClear)
        .Field("slotMachineWheel", &GameData::slotMachineWheel)
        .Field("slotMachineWin", &GameData::slotMachineWin)
        .Field("itemTriggers", &GameData::itemTriggers)
        .Field("claimSkin", &GameData::claimSkin)
        .Field("addCoins", &GameData::addCoins)
        .Field("homeArrives", &GameData::homeArrives)
        .Field("deads", &GameData::deads)
        .Field("musics", &GameData::musics)
        .Field("hits", &GameData::hits)
        .Field("walks", &GameData::walks);

    r.Component<Walker>("Walker")
        .Field("_color", &Walker::_color)
        .Field("skeleton", &Walker::skeleton)
        .Field("centerTrfm", &Walker::centerTrfm)
        .Field("bodyCollider", &Walker::bodyCollider)
        .Field("touchTarget", &Walker::touchTarget)
        .Field("skinId", &Walker::skinId)
        .Field("boxSize", &Walker::boxSize);
    // Only the look is authored. Points, lengths and the queue belong to the stroke being drawn,
    // and `renderer` may stay unset because the line looks it up on its object.
    r.Component<LinePath>("LinePath")
        .Field("_radius", &LinePath::_radius)
        .Field("renderer", &LinePath::renderer);
    // walkerCount also decides the crowd's grid: Awake derives `formation` from it, so the grid
    // itself has no key. The queue and the path are likewise made at run time.
    r.Component<StartStation>("StartStation")
        .Field("walkerCount", &StartStation::walkerCount)
        .Field("_color", &StartStation::_color)
        .Field("level", &StartStation::level)
        .Field("space", &StartStation::space);
    // `_locked` sets how the house begins; during play LockKey calls Unlock on the house the level
    // returns for the key's colour.
    r.Component<TargetStation>("TargetStation")
        .Field("walkerRequire", &TargetStation::walkerRequire)
        .Field("_color", &TargetStation::_color)
        .Field("_locked", &TargetStation::_locked)
        .Field("houseText", &TargetStation::houseText)
        .Field("houseSR", &TargetStation::houseSR)
        .Field("labelSR", &TargetStation::labelSR)
        .Field("lockObj", &TargetStation::lockObj)
        .Field("defaultHouseSprites", &TargetStation::defaultHouseSprites)
        .Field("labelSprites", &TargetStation::labelSprites);
    r.Component<Hint>("Hint").Field("color", &Hint::color);
    // `scale` has no key here, although StartStation reads it from the level to size and place its
    // walkers.
    r.Component<Level>("Level")
        .Field("showTutorial", &Level::showTutorial)
        .Field("startStations", &Level::startStations)
        .Field("targetStations", &Level::targetStations)
        .Field("hints", &Level::hints)
        .Field("tutorial", &Level::tutorial)
        .Field("totalWidth", &Level::totalWidth);
    r.Component<EffectSkeleton>("EffectSkeleton")
        .Field("effectName", &EffectSkeleton::effectName)
        .Field("skeleton", &EffectSkeleton::skeleton);
    // Each pool gets its own component name, while the template key is the same for both.
    r.Component<HitPool>("HitPool").Field("entityTemplate", &HitPool::entityTemplate);
    // ParticlePool declares no members itself, so `entityTemplate` comes from its Pool base and
    // the pointer passed to Field is a pointer to a base-class member.
    r.Component<ParticlePool>("ParticlePool")
        .Field("entityTemplate", &ParticlePool::entityTemplate);
    // Line drawing and the obstacles are gameplay types too: levels, the level check and the
    // game scene all need them in the same registry.
    RegisterDrawLineTypes(r);
    // HumanBridge is registered in this call, not among the components above.
    RegisterObstacleTypes(r);
}

// Pass the registry that RegisterGameplayTypes filled, since the fields of both structs are
// described there.
void RegisterGameplayLoaders(hw::AssetStore& store, const hw::TypeRegistry& r) {
    RegisterConfigLoader<GameData>(store, r);
    RegisterConfigLoader<SkinSetAsset>(store, r);
}
