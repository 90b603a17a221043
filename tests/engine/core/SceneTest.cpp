/*
 * Tests how scenes are registered, built, activated and replaced, and which objects look-ups can
 * see. Each scene has a builder that the scene manager calls with a step number until it returns
 * false. A plain load is carried out at the end of the next Step, whereas an async load advances
 * by one builder step per frame. Objects under construction get no callbacks, and they wake once
 * the scene is put in play.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/core/Engine.h"

namespace hw::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

struct SceneFixture : ::testing::Test {
    SceneFixture() {
        engine.clock().SetFixedStep(true);
        // Scene 0: one object. Scene 1: built in four steps, one object per step.
        engine.scenes().Register(0, "Loading", [this](Scene& s, int) {
            engine.CreateGameObjectIn(s, "loading").AddComponent<Logger>(&journal, "loading");
            return false;
        });
        engine.scenes().Register(
            1, "Game",
            [this](Scene& s, int step) {
                // Steps 0 to 2 return true and step 3 returns false, so the scene ends up with
                // game0 to game3. The 4 passed after the builder matches this count, and each step
                // moves async progress by a quarter of 0.9.
                engine.CreateGameObjectIn(s, "game" + std::to_string(step))
                    .AddComponent<Logger>(&journal, "game" + std::to_string(step));
                return step < 3;
            },
            4);
    }
    Engine engine;
    Journal journal;
};

TEST_F(SceneFixture, LoadSceneReplacesObjectsButKeepsDontDestroyOnLoad) {
    engine.scenes().LoadScene(0);
    engine.Step(kDt);
    EXPECT_EQ(engine.scenes().activeScene().buildIndex(), 0);
    GameObject& keeper = engine.CreateGameObject("keeper");
    GameObject& keptChild = engine.CreateGameObject("keptChild", &keeper.transform());
    // Called on the child on purpose: the keeper above it has to move too, or it would go with the
    // old scene and take the child along.
    engine.scenes().DontDestroyOnLoad(keptChild);  // moves the whole root
    GameObject* loading = engine.Find("loading");
    ASSERT_NE(loading, nullptr);
    Handle<GameObject> loadingHandle = loading->handle();

    engine.scenes().LoadScene(1);
    EXPECT_TRUE(loadingHandle) << "a load happens at the end of the frame";
    journal.clear();
    engine.Step(kDt);
    EXPECT_FALSE(loadingHandle);
    EXPECT_TRUE(keeper.handle());
    EXPECT_TRUE(keptChild.activeInHierarchy());
    EXPECT_EQ(engine.scenes().activeScene().name(), "Game");
    // Just the four built objects count; the keeper's root belongs to another scene by now.
    EXPECT_EQ(engine.scenes().activeScene().rootCount(), 4);
    // The old scene leaves before the new one wakes, roots in build order.
    EXPECT_EQ(Filter(journal, "Awake"),
              (Journal{"game0:Awake", "game1:Awake", "game2:Awake", "game3:Awake"}));
    EXPECT_EQ(journal.front(), "loading:Start");  // built at the end of the previous frame
    // If OnDestroy were missing, find would return end() and the comparison below would fail as
    // well.
    auto destroyedAt = std::find(journal.begin(), journal.end(), "loading:OnDestroy");
    auto awakeAt = std::find(journal.begin(), journal.end(), "game0:Awake");
    EXPECT_LT(destroyedAt, awakeAt);
}

// A root that keeps itself alive from Awake (an app object, an ad bridge) leaves the scene's
// root list while the scene is being put in play: the roots after it still wake.
struct KeepSelf : ComponentT<KeepSelf> {
    // Moves the object to another scene while the roots of its own scene are being woken, so the
    // list changes during the walk.
    void Awake() override { engine().scenes().DontDestroyOnLoad(gameObject()); }
};

TEST_F(SceneFixture, RootsAfterOneThatKeepsItselfStillWake) {
    engine.scenes().Register(3, "Keeping", [this](Scene& s, int) {
        engine.CreateGameObjectIn(s, "first").AddComponent<Logger>(&journal, "first");
        // The keeper sits in the middle on purpose. With a plain index walk, its removal from slot
        // 1 would shift second into that slot, and the walk would go on to slot 2 and miss it.
        engine.CreateGameObjectIn(s, "keeper").AddComponent<KeepSelf>();
        engine.CreateGameObjectIn(s, "second").AddComponent<Logger>(&journal, "second");
        engine.CreateGameObjectIn(s, "third").AddComponent<Logger>(&journal, "third");
        return false;
    });
    engine.scenes().LoadScene(3);
    engine.Step(kDt);
    EXPECT_EQ(Filter(journal, "Awake"), (Journal{"first:Awake", "second:Awake", "third:Awake"}));
    GameObject* keeper = engine.Find("keeper");
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->scene(), &engine.scenes().dontDestroyScene());
    EXPECT_EQ(engine.scenes().activeScene().rootCount(), 3);
}

TEST_F(SceneFixture, SynchronousBuilderMayCreateObjectsWithoutNamingTheScene) {
    engine.scenes().Register(2, "Plain", [this](Scene&, int) {
        // No scene is given, so the object must land in the scene being built rather than the one
        // still active. The expectation inside the builder runs before the scene is put in play.
        engine.CreateGameObject("plain").AddComponent<Logger>(&journal, "plain");
        EXPECT_TRUE(journal.empty()) << "no lifecycle while the scene builds";
        return false;
    });
    engine.scenes().LoadScene(2);
    engine.Step(kDt);
    GameObject* plain = engine.Find("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->scene(), &engine.scenes().activeScene());
    EXPECT_EQ(journal, (Journal{"plain:Awake", "plain:OnEnable"}));
}

TEST_F(SceneFixture, AsyncLoadReportsProgressAndWaitsForActivation) {
    auto op = engine.scenes().LoadSceneAsync(1);
    ASSERT_NE(op, nullptr);
    // Holds the finished scene back. Four frames build it, and progress then stays at 0.9 until
    // this flag is set again; the next step activates the scene and sets progress to 1.
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int f = 0; f < 6; ++f) {
        engine.Step(kDt);
        progress.push_back(op->progress);
    }
    EXPECT_EQ(progress,
              (std::vector<float>{0.9f * 0.25f, 0.9f * 0.5f, 0.9f * 0.75f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(journal.empty()) << "objects of a scene being built get no lifecycle";
    EXPECT_EQ(engine.FindObjectOfType<Logger>(), nullptr) << "and are invisible to look-ups";
    op->allowSceneActivation = true;
    engine.Step(kDt);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(engine.FindObjectOfType<Logger>()->id(), "game0");
    // Index 7 was never registered, and that gives a null operation.
    EXPECT_EQ(engine.scenes().LoadSceneAsync(7), nullptr);
}

TEST_F(SceneFixture, FindObjectOfTypeIsFirstActiveInSceneOrder) {
    GameObject& a = engine.CreateGameObject("a");
    GameObject& b = engine.CreateGameObject("b");
    GameObject& bChild = engine.CreateGameObject("bChild", &b.transform());
    bChild.AddComponent<Logger>(&journal, "bChild");
    GameObject& tmpl = engine.CreateTemplate("t");
    tmpl.AddComponent<Logger>(&journal, "template");
    EXPECT_EQ(engine.FindObjectOfType<Logger>()->id(), "bChild");
    // This logger is added last but found first: the order follows the position of the objects in
    // the scene, not the age of the components.
    a.AddComponent<Logger>(&journal, "a");
    EXPECT_EQ(engine.FindObjectOfType<Logger>()->id(), "a");
    a.SetActive(false);
    EXPECT_EQ(engine.FindObjectOfType<Logger>()->id(), "bChild");
    std::vector<Logger*> all;
    engine.FindObjectsOfType(all);
    // Three loggers exist, but a is inactive and one belongs to a template, which leaves bChild.
    EXPECT_EQ(all.size(), 1u) << "templates and inactive objects are not found";
}

}  // namespace
}  // namespace hw::test
