#pragma once
// The game mode: the main level sequence with people, or pet mode with its own levels and pets.

#include <cstdint>

enum class EMod : int32_t { normal_mod = 0, pet_mod = 1 };
