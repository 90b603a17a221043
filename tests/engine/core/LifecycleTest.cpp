/*
 * Pins down when component callbacks run as objects are created, activated, copied and destroyed,
 * and where engine systems fall within a frame. Components write their callbacks into a shared
 * Journal, and the tests compare it with an exact expected order. Creation, activation and
 * destruction call back at once, whereas Start and the updates need engine.Step. Destroyed objects
 * disappear from handles and look-ups immediately, but their memory and their place in the
 * parent's child list last until the frame ends.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/core/Engine.h"

namespace hw::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// The fixed step makes frames independent of real time. Each test gets a fresh engine and journal,
// and components hold a plain pointer to that journal.
struct LifecycleFixture : ::testing::Test {
    LifecycleFixture() { engine.clock().SetFixedStep(true); }
    Engine engine;
    Journal journal;
};

TEST_F(LifecycleFixture, OrderOfCallbacksOverFramesAndDeactivation) {
    GameObject& go = engine.CreateGameObject("a");
    go.AddComponent<Logger>(&journal, "a");
    EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable"}));  // immediately on an active object

    engine.Step(kDt);
    engine.Step(kDt);
    // Switching off and on between two frames gives one OnDisable and one OnEnable, but no second
    // Awake or Start. Destroy then calls OnDisable before OnDestroy without waiting for a step.
    go.SetActive(false);
    go.SetActive(true);
    engine.Step(kDt);
    engine.Destroy(go);
    EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate",
                                "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnEnable", "a:Update",
                                "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
}

TEST_F(LifecycleFixture, DisabledComponentIsAwakeButNotEnabledOrStarted) {
    GameObject& go = engine.CreateGameObject("a");
    go.SetActive(false);
    auto* log = go.AddComponent<Logger>(&journal, "a");
    log->SetEnabled(false);
    EXPECT_TRUE(journal.empty());  // inactive object: nothing yet
    // Awake depends on the object being active, not on the component being enabled. OnEnable and
    // Start stay pending until SetEnabled(true), and Start then comes in the following frame.
    go.SetActive(true);
    engine.Step(kDt);
    EXPECT_EQ(journal, (Journal{"a:Awake"}));
    log->SetEnabled(true);
    engine.Step(kDt);
    EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleFixture, UpdatesRunInEnableOrderAndReenablingMovesToTheEnd) {
    std::vector<Logger*> logs;
    for (const char* id : {"x", "y", "z"})
        logs.push_back(engine.CreateGameObject(id).AddComponent<Logger>(&journal, id));
    engine.Step(kDt);
    // Disabling and enabling x takes it out of the update order x, y, z and appends it again,
    // which gives y, z, x. The colon in the filter text keeps the LateUpdate entries out.
    logs[0]->SetEnabled(false);
    logs[0]->SetEnabled(true);
    journal.clear();
    engine.Step(kDt);
    EXPECT_EQ(Filter(journal, ":Update"), (Journal{"y:Update", "z:Update", "x:Update"}));
}

TEST_F(LifecycleFixture, ActiveInHierarchyFollowsAncestors) {
    GameObject& parent = engine.CreateGameObject("p");
    GameObject& child = engine.CreateGameObject("c", &parent.transform());
    child.AddComponent<Logger>(&journal, "c");
    parent.SetActive(false);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(journal.back(), "c:OnDisable");
    // The child's own flag changes while its parent is inactive. Activating the parent must not
    // override that flag, so the child stays inactive until it is switched on itself.
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_FALSE(child.activeInHierarchy());
    child.SetActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
    EXPECT_EQ(journal.back(), "c:OnEnable");
}

// A component whose handle field points at another object of the same template.
class Linker : public ComponentT<Linker> {
  public:
    Linker(Journal* j) : journal(j) {}
    // Handles to objects inside the copied tree are replaced by handles to their copies, and other
    // handles come back unchanged. Both fields can therefore go through the same call without
    // knowing which case applies. A handle field left out here would keep pointing into the
    // template.
    void RemapReferences(const ReferenceRemap& remap) override {
        target = remap.Map(target);
        outside = remap.Map(outside);
    }
    void Awake() override {
        // By Awake the whole copy exists and references point into it.
        GameObject* t = target.Get();
        // Template objects live in a scene of their own, so comparing scenes tells whether the
        // target is a fellow copy or still the template's object.
        journal->push_back(
            gameObject().name() + ":Awake->" +
            (t ? t->name() + (t->scene() == gameObject().scene() ? "(copy)" : "(template)")
               : "none"));
        // Needs a parent, since the pointer is used unchecked. A count of 2 proves that the
        // sibling b was already attached when the first Awake ran.
        journal->push_back(std::string("childCount=") +
                           std::to_string(gameObject().transform().parent()->childCount()));
    }
    Handle<GameObject> target;
    Handle<GameObject> outside;
    Journal* journal;
};

TEST_F(LifecycleFixture, InstantiateCopiesTreeRemapsReferencesThenAwakes) {
    GameObject& tmpl = engine.CreateTemplate("root");
    GameObject& a = engine.CreateGameObjectIn(engine.scenes().templateStore(), "a");
    GameObject& b = engine.CreateGameObjectIn(engine.scenes().templateStore(), "b");
    // The order of these two calls fixes the child indices used below: a is child 0 and b is child
    // 1.
    a.transform().SetParent(&tmpl.transform(), false);
    b.transform().SetParent(&tmpl.transform(), false);
    b.transform().SetLocalPosition({2, 3, 0});
    GameObject& live = engine.CreateGameObject("live");
    auto* la = a.AddComponent<Linker>(&journal);
    la->target = b.handle();
    la->outside = live.handle();
    b.AddComponent<Logger>(&journal, "b");
    EXPECT_TRUE(journal.empty()) << "templates get no lifecycle";
    EXPECT_FALSE(tmpl.activeInHierarchy());

    GameObject& parent = engine.CreateGameObject("parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    engine.Step(kDt);
    // Awake and OnEnable run inside this call because the parent is active. The object a comes
    // first, as child 0, and Start is left for the next step.
    GameObject* copy = engine.Instantiate(tmpl, &parent.transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(journal, (Journal{"a:Awake->b(copy)", "childCount=2", "b:Awake", "b:OnEnable"}));
    auto* copyLinker = copy->transform().GetChild(0)->gameObject().GetComponent<Linker>();
    ASSERT_NE(copyLinker, nullptr);
    EXPECT_NE(copyLinker, la);
    EXPECT_EQ(copyLinker->target.Get(), &copy->transform().GetChild(1)->gameObject());
    EXPECT_EQ(copyLinker->outside.Get(), &live) << "references outside the template stay";
    EXPECT_EQ(la->target.Get(), &b) << "the template itself is untouched";
    // The copy keeps its local offsets under the new parent: 10 + 0 + 2 = 12 in x and 3 in y.
    EXPECT_EQ(copy->transform().GetChild(1)->position(), Vec3(12, 3, 0));
    // The copy starts with the next frame like any other component.
    journal.clear();
    engine.Step(kDt);
    EXPECT_EQ(Filter(journal, "b:"), (Journal{"b:Start", "b:Update", "b:LateUpdate"}));
}

TEST_F(LifecycleFixture, InstantiateKeepsInactiveStateOfTemplate) {
    GameObject& tmpl = engine.CreateTemplate("t");
    tmpl.AddComponent<Logger>(&journal, "t");
    tmpl.SetActive(false);
    // The copy takes over the template's inactive flag, so Awake is held back until the copy
    // itself is activated.
    GameObject* copy = engine.Instantiate(tmpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(journal.empty());
    copy->SetActive(true);
    EXPECT_EQ(journal, (Journal{"t:Awake", "t:OnEnable"}));
}

// Destroys another object from inside Update: safe, and the victim never updates again.
class Killer : public ComponentT<Killer> {
  public:
    void Update() override {
        // Get() returns null once the victim is destroyed, so later updates do not destroy it
        // twice.
        if (GameObject* v = victim.Get()) engine().Destroy(*v);
        // This creates one copy per Update for as long as spawn is set, which is why the test
        // clears it after a single frame.
        if (spawn != nullptr) engine().Instantiate(*spawn);
    }
    Handle<GameObject> victim;
    const GameObject* spawn = nullptr;
};

TEST_F(LifecycleFixture, DestroyIsImmediateForLookupsAndFreedAtFrameEnd) {
    auto* k = engine.CreateGameObject("killer").AddComponent<Killer>();
    GameObject& victim = engine.CreateGameObject("victim");
    victim.AddComponent<Logger>(&journal, "v");
    engine.Step(kDt);
    k->victim = victim.handle();
    // Taken while the logger is alive, so that the test can later watch the handle become empty.
    Handle<Logger> logHandle = victim.GetComponent<Logger>()->handle();

    struct Probe : System {
        void Run(Engine& e) override {
            seenLogger = e.FindObjectOfType<Logger>() != nullptr;
            seenByName = e.Find("victim") != nullptr;
            count = e.objectCount();
        }
        // The starting values are the opposite of what the test expects, so a probe that never ran
        // would fail it.
        bool seenLogger = true, seenByName = true;
        size_t count = 0;
    } probe;
    engine.AddSystem(FramePhase::Physics, &probe);  // runs after Update in the same frame
    const size_t before = engine.objectCount();
    journal.clear();
    engine.Step(kDt);
    EXPECT_FALSE(probe.seenLogger);
    EXPECT_FALSE(probe.seenByName);
    EXPECT_EQ(probe.count, before) << "memory kept until the frame ends";
    EXPECT_EQ(engine.objectCount(), before - 1);
    EXPECT_FALSE(logHandle);
    EXPECT_FALSE(k->victim);
    // The victim was enabled after the killer, so its Update is skipped once destroyed.
    EXPECT_EQ(journal, (Journal{"v:OnDisable", "v:OnDestroy"}));
    // The probe ends with the test body while the engine lives on in the fixture, so it is
    // unregistered first.
    engine.RemoveSystem(&probe);
}

TEST_F(LifecycleFixture, DestroyingParentTakesSubtreeAndDetachesFromLiveParent) {
    GameObject& root = engine.CreateGameObject("root");
    GameObject& mid = engine.CreateGameObject("mid", &root.transform());
    GameObject& leaf = engine.CreateGameObject("leaf", &mid.transform());
    leaf.AddComponent<Logger>(&journal, "leaf");
    Handle<GameObject> leafHandle = leaf.handle();
    // Destroying mid also ends leaf, at once and with its callbacks. No frame has run yet, so leaf
    // never had a Start, and its OnDestroy still follows.
    engine.Destroy(mid);
    EXPECT_FALSE(leafHandle);
    EXPECT_EQ(journal,
              (Journal{"leaf:Awake", "leaf:OnEnable", "leaf:OnDisable", "leaf:OnDestroy"}));
    EXPECT_EQ(root.transform().childCount(), 1) << "still listed until the frame ends";
    engine.Step(kDt);
    EXPECT_EQ(root.transform().childCount(), 0);
}

TEST_F(LifecycleFixture, InstantiateDuringUpdateStartsNextFrame) {
    GameObject& tmpl = engine.CreateTemplate("spawned");
    tmpl.AddComponent<Logger>(&journal, "s");
    auto* k = engine.CreateGameObject("k").AddComponent<Killer>();
    engine.Step(kDt);
    k->spawn = &tmpl;
    engine.Step(kDt);
    k->spawn = nullptr;
    // The copy wakes during the killer's Update but gets neither Start, Update nor LateUpdate in
    // that frame. The set of components to run is not extended halfway through.
    EXPECT_EQ(journal, (Journal{"s:Awake", "s:OnEnable"}));
    engine.Step(kDt);
    EXPECT_EQ(journal, (Journal{"s:Awake", "s:OnEnable", "s:Start", "s:Update", "s:LateUpdate"}));
}

TEST_F(LifecycleFixture, HandlesConvertToBaseAndCastBack) {
    GameObject& go = engine.CreateGameObject("go");
    auto* log = go.AddComponent<Logger>(&journal, "l");
    Handle<Logger> h = log->handle();
    // Converting to the base type needs no cast and keeps identity, as the comparison below shows.
    // The way back is checked against the real type: the same handle cast to Killer gives null.
    Handle<Component> base = h;
    EXPECT_EQ(base.Get(), log);
    EXPECT_EQ(HandleCast<Logger>(base).Get(), log);
    EXPECT_EQ(HandleCast<Killer>(base).Get(), nullptr);
    EXPECT_TRUE(base == h);
    Handle<Logger> empty;
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty == nullptr);
    // Destroying a single component leaves its object alive. The handle and GetComponent forget it
    // at once, and the component list is checked after a step.
    engine.Destroy(*log);
    EXPECT_FALSE(h);
    EXPECT_EQ(go.GetComponent<Logger>(), nullptr);
    engine.Step(kDt);
    EXPECT_EQ(go.components().size(), 1u) << "only the transform is left";
}

// Records the phase order of one frame, from systems and an Update/LateUpdate/sequence.
struct PhaseRecorder : System {
    PhaseRecorder(Journal* j, std::string n) : journal(j), name(std::move(n)) {}
    void Run(Engine&) override { journal->push_back(name); }
    Journal* journal;
    std::string name;
};

class FrameProbe : public ComponentT<FrameProbe> {
  public:
    explicit FrameProbe(Journal* j) : journal(j) {}
    // The sequence runs to its first co_await inside StartSequence, so its entry directly follows
    // Start. The call with delay 0 is queued and shows up in the next frame, before Update.
    void Start() override {
        journal->push_back("Start");
        StartSequence(Loop());
        Invoke([this] { journal->push_back("Invoke"); }, 0);
    }
    void Update() override { journal->push_back("Update"); }
    void LateUpdate() override { journal->push_back("LateUpdate"); }
    // Never returns; each pass adds one entry, then hands control back until sequences are
    // resumed, between Physics and Animation.
    Sequence Loop() {
        for (;;) {
            journal->push_back("Sequence");
            co_await NextFrame{};
        }
    }
    Journal* journal;
};

TEST_F(LifecycleFixture, FrameOrderPutsSystemsAtTheirPhases) {
    PhaseRecorder input(&journal, "Input"), physics(&journal, "Physics"),
        anim(&journal, "Animation"), render(&journal, "Render"), end(&journal, "EndOfFrame");
    // Systems are placed by phase. The component callbacks fall between them: Start and Update
    // after Input, LateUpdate between Animation and Render.
    engine.AddSystem(FramePhase::Input, &input);
    engine.AddSystem(FramePhase::Physics, &physics);
    engine.AddSystem(FramePhase::Animation, &anim);
    engine.AddSystem(FramePhase::Render, &render);
    engine.AddSystem(FramePhase::EndOfFrame, &end);
    engine.CreateGameObject("probe").AddComponent<FrameProbe>(&journal);
    engine.Step(kDt);
    engine.Step(kDt);
    EXPECT_EQ(journal, (Journal{// frame 1: the sequence's first step runs inside Start
                                "Input", "Start", "Sequence", "Update", "Physics", "Animation",
                                "LateUpdate", "Render", "EndOfFrame",
                                // frame 2
                                "Input", "Invoke", "Update", "Physics", "Sequence", "Animation",
                                "LateUpdate", "Render", "EndOfFrame"}));
}

class Dropper : public ComponentT<Dropper> {
  public:
    void OnEnable() override {
        if (GameObject* v = victim.Get()) v->SetActive(false);
    }
    Handle<GameObject> victim;
};

TEST_F(LifecycleFixture, CallbackDeactivatingASiblingLaterInTheSameActivationIsSafe) {
    GameObject& parent = engine.CreateGameObject("p");
    parent.SetActive(false);
    GameObject& first = engine.CreateGameObject("first", &parent.transform());
    GameObject& second = engine.CreateGameObject("second", &parent.transform());
    // The parent is inactive, so OnEnable has not run yet and the victim can still be set in time.
    first.AddComponent<Dropper>()->victim = second.handle();
    second.AddComponent<Logger>(&journal, "second");
    // Activation reaches first before second. The callback on first switches second off before its
    // turn, so second must get no Awake, not even one followed by OnDisable.
    parent.SetActive(true);
    EXPECT_FALSE(second.activeInHierarchy());
    EXPECT_TRUE(journal.empty());
}

struct RecordingListener : EngineListener {
    // The object's name must still be readable when this is called.
    void OnObjectDestroyed(GameObject& go) override { events.push_back("destroyed:" + go.name()); }
    void OnActiveChanged(GameObject& go, bool active) override {
        events.push_back(go.name() + (active ? ":active" : ":inactive"));
    }
    void OnComponentDestroyed(Component&) override { events.push_back("component"); }
    Journal events;
};

TEST_F(LifecycleFixture, ListenersHearActivityAndDestructionOfEachObject) {
    RecordingListener l;
    engine.AddListener(&l);
    GameObject& p = engine.CreateGameObject("p");
    GameObject& c = engine.CreateGameObject("c", &p.transform());
    auto* log = c.AddComponent<Logger>(&journal, "c");
    p.SetActive(false);
    p.SetActive(true);
    engine.Destroy(*log);
    // Deactivation is reported for the whole subtree before the first destruction, parent before
    // child in both passes. The logger was destroyed on its own just before, which accounts for
    // the single component event.
    engine.Destroy(p);
    EXPECT_EQ(l.events,
              (Journal{"p:active", "c:active", "p:inactive", "c:inactive", "p:active", "c:active",
                       "component", "p:inactive", "c:inactive", "destroyed:p", "destroyed:c"}));
    engine.RemoveListener(&l);
}

}  // namespace
}  // namespace hw::test
