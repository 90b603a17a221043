/*
 * Exercises DrawList without a renderer: commands go in through the Add calls, Sort arranges them,
 * and the tests read back the order, the shared vertex and index buffers, and the text. Sorted(k)
 * gives the drawing order after Sort, while list[k] is used for the k-th command submitted.
 * Submission order matters throughout because it breaks ties between equal keys.
 */
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include <vector>

namespace hw {
namespace {

// Tags each command by its colour's red channel so the drawing order can be read back.
void AddTagged(DrawList& list, float tag, SortKey key) {
    list.AddQuad(nullptr, {}, Mat2D{}, {1, 1}, {0.5f, 0.5f}, Color(tag, 0, 0, 1), key);
}

std::vector<float> Order(const DrawList& list) {
    std::vector<float> tags;
    for (size_t k = 0; k < list.Size(); ++k) tags.push_back(list.Sorted(k).color.r);
    return tags;
}

TEST(DrawList, SortsByLayerThenOrderThenSubmission) {
    DrawList list;
    AddTagged(list, 1, {0, 5});
    AddTagged(list, 2, {0, -3});
    AddTagged(list, 3, {1, -100});
    AddTagged(list, 4, {0, 5});  // ties with 1: stays after it
    AddTagged(list, 5, {-1, 50});
    AddTagged(list, 6, {0, -3});      // ties with 2
    AddTagged(list, 7, {0, 100000});  // clamped, still the last of layer 0
    list.Sort();
    // Layer -1 gives 5. Layer 0 follows with order -3 (2, 6), order 5 (1, 4) and the clamped 7.
    // Layer 1 puts 3 last even though its order is -100.
    EXPECT_EQ(Order(list), (std::vector<float>{5, 2, 6, 1, 4, 7, 3}));
}

TEST(DrawList, SortIsStableForManyEqualKeys) {
    DrawList list;
    for (int i = 0; i < 200; ++i) AddTagged(list, static_cast<float>(i), {0, i % 2});
    list.Sort();
    std::vector<float> tags = Order(list);
    // Even tags have order 0 and fill places 0..99, odd tags fill 100..199. The step from 99 to
    // 100 is left out because it falls from 198 to 1.
    for (size_t k = 1; k < 100; ++k) EXPECT_LT(tags[k - 1], tags[k]);
    for (size_t k = 101; k < 200; ++k) EXPECT_LT(tags[k - 1], tags[k]);
}

TEST(DrawList, ClearKeepsCapacity) {
    DrawList list;
    std::vector<Vec2> pts;
    for (int i = 0; i < 100; ++i) pts.push_back({i * 0.1f, std::sin(i * 0.3f)});
    auto fill = [&] {
        list.Clear();
        for (int i = 0; i < 50; ++i) AddTagged(list, 1, {});
        list.AddPolyline(pts, PolylineStyle{}, {});
        list.AddText("Level 12", TextStyle{}, Mat2D{}, {});
        list.Sort();
    };
    fill();
    // Taken after the first fill, which may grow the buffers; the later fills must fit in what it
    // left.
    const MeshVertex* verts = list.Vertices().data();
    const uint32_t* idx = list.Indices().data();
    const size_t cap = list.Vertices().capacity();
    for (int frame = 0; frame < 3; ++frame) fill();
    // Same buffers: a steady frame does not reallocate.
    EXPECT_EQ(list.Vertices().data(), verts);
    EXPECT_EQ(list.Indices().data(), idx);
    EXPECT_EQ(list.Vertices().capacity(), cap);
    EXPECT_EQ(list.Size(), 52u);
    EXPECT_EQ(list.Text(list[51]), "Level 12");
}

TEST(DrawList, MeshIndicesAreRebasedAndCheckedAgainstItsVertices) {
    DrawList list;
    std::vector<Vec2> line = {{0, 0}, {1, 0}};
    list.AddPolyline(line, PolylineStyle{}, {});
    // The polyline goes first so that the mesh's base is not zero and a missing rebase would show.
    const uint32_t before = static_cast<uint32_t>(list.Vertices().size());
    std::vector<MeshVertex> tri = {{{0, 0}, {}, {}}, {{1, 0}, {}, {}}, {{0, 1}, {}, {}}};
    std::vector<uint32_t> idx = {0, 1, 2};
    list.AddMesh(nullptr, tri, idx, Mat2D{}, {});
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(list[1].firstVertex, before);
    EXPECT_EQ(list.Indices()[list[1].firstIndex], before);

    // Three vertices allow indices 0..2, so 3 is the first bad value.
    std::vector<uint32_t> bad = {0, 1, 3};
    list.AddMesh(nullptr, tri, bad, Mat2D{}, {});
    EXPECT_EQ(list.Size(), 2u) << "a mesh with an index past its vertices must be dropped";
}

TEST(DrawList, EmptyInputsAddNothing) {
    DrawList list;
    list.AddPolyline(std::span<const Vec2>{}, PolylineStyle{}, {});
    list.AddText("", TextStyle{}, Mat2D{}, {});
    list.AddSprite(Sprite{}, Mat2D{}, {1, 1}, Color::White(), {});
    EXPECT_EQ(list.Size(), 0u);
}

}  // namespace
}  // namespace hw
