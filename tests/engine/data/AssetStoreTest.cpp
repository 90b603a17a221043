// Asset references through a loader registered per asset type (a dummy type stands in for
// textures, clips, skeletons and the like).

#include <gtest/gtest.h>

#include "DataTestTypes.h"

namespace hwtest {

TEST_F(DataTest, AssetReferencesLoadOncePerReferenceThroughTheRegisteredLoader) {
    Write("atlas.json", "{}");
    ASSERT_TRUE(Build(R"({"objects": [
        {"name": "A", "components": [{"type": "Door", "icon": "atlas.json#a"}]},
        {"name": "B", "components": [{"type": "Door", "icon": "atlas.json#a"}]},
        {"name": "C", "components": [{"type": "Door", "icon": "atlas.json#b"}]},
        {"name": "D", "components": [{"type": "Door", "icon": ""}]}
    ]})"))
        << Lines();
    EXPECT_EQ(assetLoads, 2);
    const Door* a = Root("A")->GetComponent<Door>();
    const Door* b = Root("B")->GetComponent<Door>();
    const Door* c = Root("C")->GetComponent<Door>();
    EXPECT_EQ(a->icon.get(), b->icon.get());
    EXPECT_EQ(a->icon.path(), "atlas.json#a");
    EXPECT_EQ(c->icon->fragment, "b");
    EXPECT_FALSE(Root("D")->GetComponent<Door>()->icon);
}

TEST_F(DataTest, AssetFailuresAreReportedAndRetried) {
    struct Unloadable {};
    std::string error;
    EXPECT_EQ(assets.Load<Unloadable>("x.json", error), nullptr);
    EXPECT_EQ(error, "no loader for this asset type");

    EXPECT_EQ(assets.Load<DummyAsset>("later.json", error), nullptr);
    EXPECT_EQ(error, "file not found");
    Write("later.json", "{}");  // a failure is not kept: the fixed file loads
    EXPECT_NE(assets.Load<DummyAsset>("later.json", error), nullptr);
    EXPECT_EQ(assetLoads, 2);
}

}  // namespace hwtest
