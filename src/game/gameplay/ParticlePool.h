#pragma once
// A pool of particle effects (arrival at a house, full house, item taken).

#include "engine/anim/ParticleEffect.h"
#include "game/toolkit/Pool.h"

class ParticlePool : public hw::ComponentT<ParticlePool, Pool<hw::ParticleEffect>> {};
