/*
 * Checks the table that gives layers 0 to 31 their names, and the bit masks built from those
 * names. The fixture names layers 8, 9 and 31, and one test then walks through lookup both ways,
 * masks, and refused or cleared names. The table is static, so the fixture resets it before and
 * after to keep names from leaking between tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/LayerMask.h"

namespace hw {
namespace {

struct LayerNames : ::testing::Test {
    LayerNames() {
        LayerMask::ResetNames();
        LayerMask::SetLayerName(8, "Wall");
        LayerMask::SetLayerName(9, "Trap");
        LayerMask::SetLayerName(31, "Last");
    }
    ~LayerNames() override { LayerMask::ResetNames(); }
};

TEST_F(LayerNames, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Trap"), 9);
    EXPECT_EQ(LayerMask::NameToLayer("trap"), -1);  // names are exact
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);      // unnamed layers are not found by ""
    EXPECT_EQ(LayerMask::LayerToName(8), "Wall");
    EXPECT_EQ(LayerMask::LayerToName(40), "");

    EXPECT_EQ(LayerMask::GetMask({"Wall", "Trap"}).value, (1u << 8) | (1u << 9));
    EXPECT_EQ(LayerMask::GetMask({"Last"}).value, 1u << 31);
    // An unknown name selects nothing instead of spoiling the mask.
    EXPECT_EQ(LayerMask::GetMask({"Wall", "Wal"}).value, 1u << 8);
    const std::vector<std::string> authored = {"Trap", "Default"};
    LayerMask m = LayerMask::GetMask(authored);
    EXPECT_EQ(m.value, (1u << 9) | 1u);
    EXPECT_TRUE(m.Contains(9));
    EXPECT_FALSE(m.Contains(8));
    // Numbers outside 0 to 31 answer false; shifting a 32-bit value by -1 or 32 would be
    // undefined.
    EXPECT_FALSE(m.Contains(-1));
    EXPECT_FALSE(m.Contains(32));

    LayerMask::SetLayerName(32, "Nope");  // refused
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    LayerMask::SetLayerName(8, "");
    EXPECT_EQ(LayerMask::NameToLayer("Wall"), -1);
}

}  // namespace
}  // namespace hw
