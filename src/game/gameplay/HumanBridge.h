#pragma once
// HumanBridge: a bridge figure of one colour (a walker lying flat), pooled by the gameplay
// controller. SetData dresses it in a skin of its colour, sizes it and sets its draw order.
//
// Authored: _color, skeleton, sortingGroup (the renderer whose order is the figure's).

#include <cstdint>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/core/Component.h"
#include "game/gameplay/EColor.h"

class HumanBridge : public hw::ComponentT<HumanBridge> {
  public:
    EColor _color = EColor::blue;
    hw::Handle<hw::SkeletonAnimation> skeleton;
    hw::Handle<hw::SkeletonRenderer> sortingGroup;

    EColor color() const { return _color; }

    /// The skin of skin set `skinId` for a bridge of `color`: blue, 0 -> "blue_01".
    static std::string SkinName(EColor color, int skinId);
    /// "[" + colour name + "] Bridge": the name the object is given when authored.
    std::string AuthoredName() const;

    void SetData(int skinId, float scale, int order);

};
