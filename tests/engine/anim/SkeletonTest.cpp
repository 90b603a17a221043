/*
 * Poses a Skeleton by hand or with Animation::Apply, without an AnimationState, and checks bone
 * transforms, slots, skins and the resulting draw items. Apply and the setters change local
 * values; UpdateWorldTransform then computes the world matrices, and CollectDrawItems turns the
 * visible slots into items in draw order. Tests that read matrices must therefore update before
 * they look or collect. Expected numbers follow from the character in SkeletonFixture.h.
 */
#include "engine/anim/Skeleton.h"

#include <gtest/gtest.h>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonDrawItems.h"
#include "engine/anim/SkeletonFixture.h"

namespace hw {
namespace {

constexpr float kEps = 1e-4f;

void ExpectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, kEps) << what;
    EXPECT_NEAR(got.y, want.y, kEps) << what;
}

// The result points into the vector, so it is valid until items is filled again; null means that
// no slot draws this region.
const SkeletonDrawItem* FindItem(const std::vector<SkeletonDrawItem>& items,
                                 std::string_view region) {
    for (const auto& i : items) {
        if (i.region == region) return &i;
    }
    return nullptr;
}

class SkeletonTest : public ::testing::Test {
  protected:
    std::shared_ptr<SkeletonData> data = test::LoadCharacter();
    Skeleton skeleton{data};
    std::vector<SkeletonDrawItem> items;

    // Reads just the region names, so it needs no world transform update. The names are copied
    // out, and items is refilled on each call.
    std::vector<std::string> Regions() {
        CollectDrawItems(skeleton, items);
        std::vector<std::string> out;
        for (const auto& i : items) out.emplace_back(i.region);
        return out;
    }
};

TEST_F(SkeletonTest, SetupPoseWorldTransformsFollowTheBoneChain) {
    skeleton.UpdateWorldTransform();
    ExpectNear(skeleton.FindBone("body")->world.Translation(), {0, 1}, "body");
    ExpectNear(skeleton.FindBone("arm")->world.Translation(), {0.5f, 1}, "arm");

    // Root matrix places the whole skeleton; negative scaleX mirrors it about its origin.
    skeleton.scaleX = -1;
    // Mirroring comes before the root matrix: the arm at (0.5, 1) becomes (-0.5, 1), and the move
    // by (10, 5) puts it at (9.5, 6).
    skeleton.UpdateWorldTransform(Mat2D::TRS({10, 5}, 0, {1, 1}));
    ExpectNear(skeleton.FindBone("arm")->world.Translation(), {9.5f, 6}, "mirrored arm");
    EXPECT_EQ(skeleton.FindBone("nope"), nullptr);
    EXPECT_EQ(skeleton.FindSlot("nope"), nullptr);
}

TEST_F(SkeletonTest, PoseBetweenKeys) {
    struct Case {
        float time;
        Vec2 body;
        Vec2 arm;
        float armRotation;
    };
    // "run": body translates 0 -> 2 over 1 s; arm rotates 0 -> 90 over 0.5 s, then holds.
    const Case cases[] = {
        {0.0f, {0, 1}, {0.5f, 1}, 0},
        {0.25f, {0.5f, 1}, {1.0f, 1}, 45},
        {0.75f, {1.5f, 1}, {2.0f, 1}, 90},
    };
    const Animation* run = data->FindAnimation("run");
    ASSERT_TRUE(run);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t = " << c.time);
        run->Apply(skeleton, c.time);
        // Apply leaves the world matrices as they were; without this call the checks would read
        // the previous case.
        skeleton.UpdateWorldTransform();
        ExpectNear(skeleton.FindBone("body")->world.Translation(), c.body, "body");
        ExpectNear(skeleton.FindBone("arm")->world.Translation(), c.arm, "arm");
        EXPECT_NEAR(skeleton.FindBone("arm")->world.RotationDeg(), c.armRotation, kEps);
    }
}

TEST_F(SkeletonTest, SteppedScaleAttachmentAndColourKeys) {
    struct Case {
        float time;
        float bodyScaleX;
        const char* mouth;
        float armAlpha;
    };
    // "idle": scale 1 -> 2 linear, then stepped 2 until the key at 1 s; mouth swaps at 0.5 s;
    // arm colour fades from white to clear over 1 s (the slot's setup colour is replaced).
    const Case cases[] = {
        {0.25f, 1.5f, "base/mouth", 0.75f},
        {0.75f, 2.0f, "base/smile", 0.25f},
        {1.0f, 3.0f, "base/smile", 0.0f},
    };
    const Animation* idle = data->FindAnimation("idle");
    ASSERT_TRUE(idle);
    EXPECT_FLOAT_EQ(idle->duration, 1.0f) << "duration defaults to the last key";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t = " << c.time);
        idle->Apply(skeleton, c.time);
        EXPECT_NEAR(skeleton.FindBone("body")->scaleX, c.bodyScaleX, kEps);
        ASSERT_TRUE(skeleton.FindSlot("m")->attachment);
        EXPECT_EQ(skeleton.FindSlot("m")->attachment->region, c.mouth);
        EXPECT_NEAR(skeleton.FindSlot("arm")->color.a, c.armAlpha, kEps);
    }
}

TEST_F(SkeletonTest, SkinSwitchChangesRegionsAndFallsBackToDefault) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Regions(), (V{"base/body", "base/arm", "base/mouth"}));

    ASSERT_TRUE(skeleton.SetSkin("blue_01"));
    // "blue_01" has a body of its own but no arm and no "mouth", so those two come from "default".
    EXPECT_EQ(Regions(), (V{"blue/body", "base/arm", "base/mouth"}));

    // Unknown skin: the current one stays.
    EXPECT_FALSE(skeleton.SetSkin("green_07"));
    EXPECT_EQ(skeleton.CurrentSkin()->name, "blue_01");
    EXPECT_EQ(Regions(), (V{"blue/body", "base/arm", "base/mouth"}));

    // A hand-set attachment is kept by name across a skin switch.
    ASSERT_TRUE(skeleton.SetAttachment("m", "smile"));
    ASSERT_TRUE(skeleton.SetSkin("default"));
    // "smile" was set by hand, so the switch resolves that name again instead of going back to the
    // setup "mouth".
    EXPECT_EQ(Regions(), (V{"base/body", "base/arm", "base/smile"}));
}

TEST_F(SkeletonTest, AttachmentOverrideClearAndSetupReset) {
    using V = std::vector<std::string>;
    skeleton.SetSkin("blue_01");
    // "grin" exists in "blue_01" alone, so this lookup succeeds only while that skin is set.
    EXPECT_TRUE(skeleton.SetAttachment("m", "grin"));
    EXPECT_EQ(Regions(), (V{"blue/body", "base/arm", "blue/grin"}));

    // Unknown slot or attachment: refused, nothing changes.
    EXPECT_FALSE(skeleton.SetAttachment("tail", "grin"));
    EXPECT_FALSE(skeleton.SetAttachment("m", "frown"));
    EXPECT_EQ(Regions(), (V{"blue/body", "base/arm", "blue/grin"}));

    // Clearing a slot counts as success, unlike an unknown name, and the list drops from three
    // items to two.
    EXPECT_TRUE(skeleton.SetAttachment("m", ""));
    EXPECT_EQ(Regions(), (V{"blue/body", "base/arm"}));

    // A slot cleared by hand stays cleared across a skin change...
    skeleton.SetSkin("default");
    EXPECT_EQ(Regions(), (V{"base/body", "base/arm"}));
    // ...and the setup pose brings back the setup attachment, colours and bone pose.
    data->FindAnimation("run")->Apply(skeleton, 0.5f);
    skeleton.FindSlot("arm")->color = Color::White();
    // At 0.5 s "run" has put the body at x = 1 and the arm at 90 degrees, and the arm's colour was
    // overwritten, so the reset has each of these to undo.
    skeleton.SetToSetupPose();
    EXPECT_EQ(Regions(), (V{"base/body", "base/arm", "base/mouth"}));
    EXPECT_EQ(skeleton.FindSlot("arm")->color, Color::FromHex(0xff000080));
    EXPECT_FLOAT_EQ(skeleton.FindBone("body")->x, 0);
    EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->rotation, 0);
}

TEST_F(SkeletonTest, DrawItemsCarryWorldMatrixSizeAndColour) {
    data->FindAnimation("run")->Apply(skeleton, 0.25f);
    skeleton.color = Color(1, 1, 1, 0.5f);
    skeleton.UpdateWorldTransform();
    CollectDrawItems(skeleton, items);
    const SkeletonDrawItem* arm = FindItem(items, "base/arm");
    ASSERT_TRUE(arm);
    // Arm bone at (1, 1) turned 45 degrees; the image sits 0.2 along the bone.
    float d = 0.2f * std::sqrt(0.5f);
    ExpectNear(arm->world.Translation(), {1 + d, 1 + d}, "arm image");
    EXPECT_NEAR(arm->world.RotationDeg(), 45, kEps);
    EXPECT_FLOAT_EQ(arm->width, 0.4f);
    EXPECT_FLOAT_EQ(arm->height, 0.1f);
    EXPECT_NEAR(arm->color.r, 1, kEps);
    // The skeleton's colour multiplies the slot's: 0.5 * 128 / 255 is about 0.251.
    EXPECT_NEAR(arm->color.a, 0.5f * 128 / 255.0f, kEps);

    // Fully transparent slots are not drawn.
    skeleton.FindSlot("arm")->color.a = 0;
    CollectDrawItems(skeleton, items);
    EXPECT_EQ(FindItem(items, "base/arm"), nullptr);
    // Two items, not five, show that collecting replaces the old contents of the vector.
    EXPECT_EQ(items.size(), 2u);
}

TEST_F(SkeletonTest, SetDataReinitialisesAndNullDataIsEmpty) {
    skeleton.SetSkin("blue_01");
    skeleton.SetAttachment("m", "");
    // Passing the same data still starts over: the chosen skin is dropped and the cleared mouth
    // returns. With no current skin, the regions come from "default".
    skeleton.SetData(data);
    EXPECT_EQ(skeleton.CurrentSkin(), nullptr);
    EXPECT_EQ(Regions(), (std::vector<std::string>{"base/body", "base/arm", "base/mouth"}));

    // Null data is an accepted state: updating and collecting still work and give nothing, and the
    // setters return false.
    skeleton.SetData(nullptr);
    skeleton.UpdateWorldTransform();
    EXPECT_TRUE(Regions().empty());
    EXPECT_FALSE(skeleton.SetSkin("default"));
    EXPECT_FALSE(skeleton.SetAttachment("m", "mouth"));
}

}  // namespace
}  // namespace hw
