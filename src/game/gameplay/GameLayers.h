#pragma once
// The physics layers of the game's authored objects. Documents name them ("layer": "Wall"); the
// configuration's masks list them by name.

#include <cstdint>

inline constexpr int kLayerDefault = 0;
inline constexpr int kLayerWall = 8;
inline constexpr int kLayerWalker = 9;
inline constexpr int kLayerHouse = 10;
inline constexpr int kLayerTrap = 11;
/// Walkers' touch targets: what a press on the figure finds (the body covers only its lower
/// half). In no mask of the configuration and in no trigger pair, so it touches nothing else.
inline constexpr int kLayerWalkerTouch = 12;
inline constexpr uint32_t kWalkerTouchMask = 1u << kLayerWalkerTouch;

/// The game's trigger pairs, set on the current physics world: the trigger areas of the
/// Default layer (coins, keys, door switches, monsters' wake-up areas) react to walkers only,
/// not to one another, to walls, houses, traps or a monster's body. Otherwise a coin under a
/// wake-up area, a wall's end or a chasing monster would be taken for the player.
void ApplyGameLayerCollisions();
