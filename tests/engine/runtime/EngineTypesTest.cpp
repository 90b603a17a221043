// Components whose state goes through setters (colliders, audio sources) can still be authored:
// a document sets their shape and sound settings, and a collider read from a document answers
// queries with that shape.

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/data/DocumentLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/runtime/EngineTypes.h"

namespace hw {
namespace {

TEST(EngineTypesTest, CollidersAndAudioSourcesReadTheirAuthoredFields) {
    TypeRegistry registry;
    RegisterEngineTypes(registry);
    Engine engine;
    PhysicsSystem physics(engine);
    DocumentLoader loader(engine, registry, "/tmp");
    LoadReport report;
    const char* doc = R"({"objects": [
      {"id": "wall", "name": "wall", "transform": {"position": [2, 0]},
       "components": [{"type": "BoxCollider2D", "size": [1, 4], "offset": [0.5, 0]}]},
      {"id": "trap", "name": "trap",
       "components": [{"type": "CircleCollider2D", "radius": 0.25, "isTrigger": true}]},
      {"id": "ramp", "name": "ramp",
       "components": [{"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]]}]},
      {"id": "rim", "name": "rim",
       "components": [{"type": "EdgeCollider2D", "points": [[0, 0], [1, 0], [1, 1]], "loop": true}]},
      {"id": "sound", "name": "sound",
       "components": [{"type": "AudioSource", "volume": 0.5, "pitch": 1.5, "loop": true}]}
    ]})";
    engine.scenes().Register(0, "doc", [&](Scene& scene, int) {
        loader.BuildSceneFromText(doc, "doc.json", scene, report);
        return false;
    });
    engine.scenes().LoadScene(0);
    engine.Step(1.0f / 60);
    ASSERT_FALSE(report.hasErrors()) << report.Lines()[0];

    auto* box = engine.Find("wall")->GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size(), Vec2(1, 4));
    EXPECT_EQ(box->offset(), Vec2(0.5f, 0));
    auto* circle = engine.Find("trap")->GetComponent<CircleCollider2D>();
    EXPECT_FLOAT_EQ(circle->radius(), 0.25f);
    EXPECT_TRUE(circle->isTrigger());
    EXPECT_EQ(engine.Find("ramp")->GetComponent<PolygonCollider2D>()->points().size(), 3u);
    auto* edge = engine.Find("rim")->GetComponent<EdgeCollider2D>();
    EXPECT_TRUE(edge->loop());
    EXPECT_EQ(edge->points().size(), 3u);
    auto* source = engine.Find("sound")->GetComponent<AudioSource>();
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
    EXPECT_TRUE(source->loop());

    // The authored box (x from 2.0 to 3.0 after its offset) stops a ray from the left at 2.0 (above
    // the other shapes).
    RaycastHit2D hit = Physics2D::Raycast({-5, 1.8f}, {1, 0}, 20, ~0u);
    ASSERT_TRUE(hit.collider != nullptr);
    EXPECT_NEAR(hit.point.x, 2.0f, 1e-3);
}

}  // namespace
}  // namespace hw
