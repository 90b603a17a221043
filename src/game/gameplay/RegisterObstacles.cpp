/*
 * Describes the obstacle, key, coin and bridge components to the registry, listing just the
 * members a level author sets.
 */
#include "game/gameplay/RegisterObstacles.h"

#include "engine/data/TypeRegistry.h"
#include "engine/runtime/AssetCodecs.h"
#include "game/gameplay/Coin.h"
#include "game/gameplay/HumanBridge.h"
#include "game/gameplay/LockKey.h"
#include "game/gameplay/Monster.h"
#include "game/gameplay/ScrollDoor.h"

void RegisterObstacleTypes(hw::TypeRegistry& r) {
    r.Component<Monster>("Monster")
        .Field("chaseSpeed", &Monster::chaseSpeed)
        .Field("appearClips", &Monster::appearClips)
        .Field("walkClips", &Monster::walkClips)
        .Field("skeleton", &Monster::skeleton)
        .Field("trigger", &Monster::trigger);
    // The house is not authored: LockKey::Start finds it from the colour.
    r.Component<LockKey>("LockKey").Field("color", &LockKey::color);
    // The door's `size` has no key because Start measures it from the drawn picture.
    r.Component<ScrollDoor>("ScrollDoor")
        .Field("scrollSpr", &ScrollDoor::scrollSpr)
        .Field("box", &ScrollDoor::box)
        .Field("switcher", &ScrollDoor::switcher)
        .Field("switcherOnSpr", &ScrollDoor::switcherOnSpr);
    // No authored fields, but the entry still makes the name known to documents.
    r.Component<Coin>("Coin");
    r.Component<HumanBridge>("HumanBridge")
        .Field("_color", &HumanBridge::_color)
        .Field("skeleton", &HumanBridge::skeleton)
        .Field("sortingGroup", &HumanBridge::sortingGroup);
}
