#pragma once
// The physics layers of the game's authored objects. Documents name them ("layer": "Wall"); the
// configuration's masks list them by name.

inline constexpr int kLayerWall = 8;
inline constexpr int kLayerWalker = 9;
inline constexpr int kLayerHouse = 10;
inline constexpr int kLayerTrap = 11;
