#pragma once
// What every picked-up item does once taken (keys, coins): the item-taken effect at its place,
// then it rises one unit and hides. Without a tween service it jumps there and hides at once.

namespace hw {
class Component;
}

void PlayItemTaken(hw::Component& item, float riseSec);
