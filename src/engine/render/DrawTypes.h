#pragma once
// Small value types shared by the draw list, the text renderer and their callers.

#include <cstdint>

#include "engine/core/Math.h"

namespace hw {

/// Draw order: lower layers first, then lower orders, then submission order.
/// Values are clamped to the 16-bit range.
struct SortKey {
    int layer = 0;
    int order = 0;
};

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Middle, Bottom };

/// A font registered with the text renderer; 0 and 1 are always the regular and bold
/// faces (or their fallback).
using FontId = int;
inline constexpr FontId kFontRegular = 0;
inline constexpr FontId kFontBold = 1;

struct TextStyle {
    FontId font = kFontRegular;
    float size = 48.0f;  // font size in the list's units (pixels in the UI)
    Color color = Color::White();
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
};

/// A byte range [begin, end) of a UTF-8 string, e.g. a link inside a label.
struct TextRange {
    uint32_t begin = 0;
    uint32_t end = 0;
};

}  // namespace hw
