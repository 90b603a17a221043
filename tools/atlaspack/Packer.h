#pragma once
// Shelf packing of rectangles into one image: tallest first, left to right, a new
// shelf when a row is full. Simple and good enough for a few hundred UI and
// character pictures; it keeps the output deterministic for a given input order.

#include <string>
#include <vector>

namespace atlaspack {

struct PackItem {
    std::string name;
    int w = 0, h = 0;
    int x = 0, y = 0;  ///< filled by Pack, top-left in the atlas image
};

struct PackResult {
    int width = 0, height = 0;
    bool ok = false;
    std::string error;
};

/// Places every item with `padding` pixels around it (also at the image border).
/// The width is the smallest power of two that holds the widest item and gives a
/// roughly square image, capped at `maxWidth`; the height is what the shelves need.
/// Fails when an item is wider than `maxWidth` or has a non-positive size.
PackResult Pack(std::vector<PackItem>& items, int padding, int maxWidth);

}  // namespace atlaspack
