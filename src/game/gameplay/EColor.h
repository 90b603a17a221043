#pragma once
// The colour of a walker group and of everything that belongs to it (station, house, line,
// key, hint). The value indexes every per-colour array; the lower-case names are data too
// (bridge skins are looked up by them, authored objects are labelled with them).

#include <cstdint>
#include <string_view>

enum class EColor : int32_t { blue = 0, green = 1, pink = 2, yellow = 3 };

inline constexpr int kColorCount = 4;

inline std::string_view ColorName(EColor c) {
    switch (c) {
        case EColor::blue:
            return "blue";
        case EColor::green:
            return "green";
        case EColor::pink:
            return "pink";
        case EColor::yellow:
            return "yellow";
    }
    return "unknown";
}

inline constexpr int ColorIndex(EColor c) {
    return static_cast<int>(c);
}
