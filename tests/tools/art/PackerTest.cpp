/*
 * Checks that Pack places rectangles without collisions, refuses sizes it cannot place and gives
 * the same layout for the same input. Pack writes x and y into the items it is handed and returns
 * success, an error text and the image size, so the tests read positions from their own vector
 * after the call. The parameterised test measures each item against the border and then each pair
 * once through Overlap.
 */
#include "Packer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using atlaspack::Pack;
using atlaspack::PackItem;

// True when the gap is smaller than pad on both axes. With pad 2, an item at x 2 and 10 wide
// leaves a neighbour at x 14 clear, since 14 < 14 is false, while x 13 is too close if the rows
// meet as well.
bool Overlap(const PackItem& a, const PackItem& b, int pad) {
    return a.x < b.x + b.w + pad && b.x < a.x + a.w + pad && a.y < b.y + b.h + pad &&
           b.y < a.y + a.h + pad;
}

struct PackCase {
    const char* what;
    std::vector<std::pair<int, int>> sizes;
    int padding;
    int maxWidth;
};

class PackerLayout : public testing::TestWithParam<PackCase> {};

// Whatever the mix of sizes, every picture lies inside the image with the padding
// kept to its neighbours and to the border.
TEST_P(PackerLayout, KeepsPicturesApartAndInside) {
    const PackCase& c = GetParam();
    std::vector<PackItem> items;
    for (size_t i = 0; i < c.sizes.size(); ++i)
        items.push_back({"r" + std::to_string(i), c.sizes[i].first, c.sizes[i].second});
    auto result = Pack(items, c.padding, c.maxWidth);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_LE(result.width, c.maxWidth);
    for (size_t i = 0; i < items.size(); ++i) {
        const PackItem& a = items[i];
        EXPECT_GE(a.x, c.padding) << a.name;
        EXPECT_GE(a.y, c.padding) << a.name;
        // In the case "exactly the limit", 2 + 60 + 2 is 64, the full width allowed, so each
        // picture needs a row of its own.
        EXPECT_LE(a.x + a.w + c.padding, result.width) << a.name;
        EXPECT_LE(a.y + a.h + c.padding, result.height) << a.name;
        for (size_t j = i + 1; j < items.size(); ++j)
            EXPECT_FALSE(Overlap(a, items[j], c.padding)) << a.name << " and " << items[j].name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackerLayout,
    testing::Values(
        PackCase{"one", {{10, 10}}, 2, 64},
        PackCase{"exactly the limit", {{60, 8}, {60, 8}}, 2, 64},
        PackCase{"mixed", {{100, 20}, {30, 90}, {64, 64}, {5, 5}, {200, 10}, {31, 33}}, 2, 256},
        PackCase{"many equal", std::vector<std::pair<int, int>>(50, {40, 40}), 2, 512},
        PackCase{"no padding", {{16, 16}, {16, 16}, {16, 16}, {16, 16}}, 0, 32}),
    [](const auto& info) {
        // googletest accepts only letters, digits and underscores in these names, so "many equal"
        // becomes "many_equal". The names must also be unique within the suite.
        std::string n = info.param.what;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(Packer, RejectsWhatCannotFit) {
    // A width of 63 needs 63 + 2 + 2 = 67 with its padding, above the limit of 64. The other two
    // have a zero width and a negative height.
    struct Case {
        int w, h;
    } cases[] = {{63, 10}, {0, 10}, {10, -1}};
    for (const Case& c : cases) {
        std::vector<PackItem> items{{"big", c.w, c.h}};
        auto result = Pack(items, 2, 64);
        EXPECT_FALSE(result.ok) << c.w << "x" << c.h;
        EXPECT_FALSE(result.error.empty());
    }
}

TEST(Packer, SameInputSameLayout) {
    // The items a and b have the same size, so a tie between them has to be settled the same way
    // in both runs.
    auto make = [] {
        return std::vector<PackItem>{{"a", 30, 20}, {"b", 30, 20}, {"c", 12, 50}, {"d", 40, 20}};
    };
    auto first = make(), second = make();
    Pack(first, 2, 128);
    Pack(second, 2, 128);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].x, second[i].x);
        EXPECT_EQ(first[i].y, second[i].y);
    }
}

}  // namespace
