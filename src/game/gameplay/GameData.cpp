/*
 * Reads the configuration lists with bounds checks, so a short list gives a fallback value.
 */
#include "game/gameplay/GameData.h"

#include "engine/core/Engine.h"

hw::Color GameData::GetColor(EColor color) const {
    int i = ColorIndex(color);
    if (i >= 0 && i < static_cast<int>(colors.size())) return colors[static_cast<size_t>(i)];
    return hw::Color::White();
}

int32_t GameData::slotMachineCoinBonus() const {
    if (slotMachineCoinRange.size() < 2) return 0;
    int32_t lo = slotMachineCoinRange[0], hi = slotMachineCoinRange[1];
    hw::Engine* engine = hw::Engine::CurrentOrNull();
    // {5, 9} draws 5 to 8; {5, 5} and {9, 4} give their first number.
    if (engine == nullptr || hi <= lo) return lo;
    return engine->random().Range(lo, hi);
}
