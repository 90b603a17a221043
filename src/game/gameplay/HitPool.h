#pragma once
// The pool of hit effects shown where walkers die.

#include "game/gameplay/EffectSkeleton.h"
#include "game/toolkit/Pool.h"

class HitPool : public hw::ComponentT<HitPool, Pool<EffectSkeleton>> {};
