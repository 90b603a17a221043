/*
 * Checks every size before placing anything, so a failure leaves the items' positions untouched,
 * then derives a width from the padded area and fills shelves from the top down.
 */
#include "Packer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace atlaspack {

PackResult Pack(std::vector<PackItem>& items, int padding, int maxWidth) {
    PackResult result;
    long long area = 0;
    int widest = 0;
    for (const PackItem& it : items) {
        if (it.w <= 0 || it.h <= 0) {
            result.error = it.name + ": empty picture";
            return result;
        }
        area += static_cast<long long>(it.w + padding) * (it.h + padding);
        widest = std::max(widest, it.w + 2 * padding);
    }
    if (widest > maxWidth) {
        result.error = "a picture is wider than the atlas limit of " + std::to_string(maxWidth);
        return result;
    }
    int width = 64;
    // The 1.15 leaves slack for space the shelves waste: two 100x100 items with padding 2 give
    // area 20808, target 166 and width 256.
    int target = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area)) * 1.15));
    while (width < std::max(widest, target) && width < maxWidth) width *= 2;
    width = std::min(width, maxWidth);

    // Tallest first, then by name so equal heights keep a stable order.
    std::vector<size_t> order(items.size());
    // Sorting indices keeps items in the caller's order, which main needs to pair items[i] with
    // pictures[i].
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (items[a].h != items[b].h) return items[a].h > items[b].h;
        return items[a].name < items[b].name;
    });

    int x = padding, y = padding, shelfH = 0;
    for (size_t k : order) {
        PackItem& it = items[k];
        // An item opening a shelf always fits, because width is at least widest, which counts
        // padding on both sides.
        if (x + it.w + padding > width) {
            y += shelfH + padding;
            x = padding;
            shelfH = 0;
        }
        it.x = x;
        it.y = y;
        x += it.w + padding;
        shelfH = std::max(shelfH, it.h);
    }
    result.width = width;
    result.height = y + shelfH + padding;
    result.ok = true;
    return result;
}

}  // namespace atlaspack
