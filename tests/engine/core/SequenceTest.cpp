/*
 * Tests sequences, the coroutines a component starts and owns: when their steps run, what ends
 * them and how waits are timed. StartSequence runs the first step at once, and each later step
 * comes from engine.Step. Entries carry the frame number, so the journal shows both order and
 * timing. A sequence ends when it finishes, when it is stopped, or when its owner is deactivated
 * or destroyed.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/core/Engine.h"

namespace hw::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Runs sequences owned by itself and writes "<tag><step>@<frame>" into the journal.
class Runner : public ComponentT<Runner> {
  public:
    explicit Runner(Journal* j) : journal(j) {}
    void Mark(const std::string& what) {
        journal->push_back(what + "@" + std::to_string(engine().clock().frameCount()));
    }
    // Writes n numbered entries, one per frame, and the end entry a frame after the last. The tag
    // is taken by value because the body goes on running long after the caller's string is gone.
    Sequence Steps(std::string tag, int n) {
        for (int i = 0; i < n; ++i) {
            Mark(tag + std::to_string(i));
            co_await NextFrame{};
        }
        Mark(tag + "end");
    }
    // Hides its own object in the middle of a step, then keeps going until the next co_await.
    Sequence HideSelf() {
        Mark("before");
        co_await NextFrame{};
        gameObject().SetActive(false);
        Mark("after-hide");  // the step runs on to its co_await
        co_await NextFrame{};
        Mark("never");
    }
    // Destroys its own object mid-step; the rest of the step still runs.
    Sequence DestroySelf() {
        co_await NextFrame{};
        engine().Destroy(gameObject());
        // The handle is empty at once, yet members can still be used, since a destroyed object's
        // memory is kept until the frame ends.
        Mark(handle() ? "still-alive" : "handle-empty");
        co_await NextFrame{};
        Mark("never");
    }
    // Stops another (suspended) sequence from inside a step.
    Sequence StopOther(SequenceHandle* other) {
        co_await NextFrame{};
        // The pointer leads to a handle owned by the test, which must outlive this sequence.
        other->Stop();
        Mark("stopped-other");
    }
    Sequence Wait(float sec, bool unscaled) {
        if (unscaled)
            co_await WaitSecondsUnscaled(sec);
        else
            co_await WaitSeconds(sec);
        Mark("waited");
    }
    Sequence Parent() {
        Mark("parent-start");
        // The child's first step runs inside this line, so child0 has the same frame number as
        // parent-start.
        co_await StartSequence(Steps("child", 2));
        Mark("parent-end");
    }
    Journal* journal;
};

struct SequenceFixture : ::testing::Test {
    SequenceFixture() {
        engine.clock().SetFixedStep(true);
        runner = engine.CreateGameObject("runner").AddComponent<Runner>(&journal);
        // Brings the clock to frame 1, so whatever a test starts straight away is marked @1.
        engine.Step(kDt);  // frame 1
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    Engine engine;
    Journal journal;
    Runner* runner;
};

TEST_F(SequenceFixture, FirstStepInlineThenOneStepPerFrameNotInStartFrame) {
    SequenceHandle h = runner->StartSequence(runner->Steps("a", 2));
    EXPECT_EQ(journal, (Journal{"a0@1"}));
    EXPECT_TRUE(h.IsRunning());
    Frames(3);
    EXPECT_EQ(journal, (Journal{"a0@1", "a1@2", "aend@3"}));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(runner->runningSequenceCount(), 0);
}

TEST_F(SequenceFixture, SeveralSequencesResumeInStartOrder) {
    runner->StartSequence(runner->Steps("b", 2));
    // The tags are in reverse alphabetical order to show that the order of starting decides, not
    // the name.
    runner->StartSequence(runner->Steps("a", 2));
    Frames(1);
    EXPECT_EQ(journal, (Journal{"b0@1", "a0@1", "b1@2", "a1@2"}));
}

TEST_F(SequenceFixture, DeactivationInsideAStepFinishesTheStepThenEnds) {
    SequenceHandle h = runner->StartSequence(runner->HideSelf());
    Frames(4);
    EXPECT_EQ(journal, (Journal{"before@1", "after-hide@2"}));
    EXPECT_FALSE(h.IsRunning());
    // Deactivation ended the sequence for good; activating the object again does not bring it
    // back.
    runner->gameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(journal.size(), 2u) << "never resumed after reactivation";
}

TEST_F(SequenceFixture, StopMarksAndOwnerDestroyEndsSequences) {
    SequenceHandle a = runner->StartSequence(runner->Steps("a", 5));
    SequenceHandle b = runner->StartSequence(runner->Steps("b", 5));
    // Stopping takes effect at once: a is no longer running before the next frame and adds nothing
    // after a0, while b carries on.
    runner->StopSequence(a);
    EXPECT_FALSE(a.IsRunning());
    Frames(1);
    EXPECT_EQ(journal, (Journal{"a0@1", "b0@1", "b1@2"}));
    engine.Destroy(runner->gameObject());
    EXPECT_FALSE(b.IsRunning());
    Frames(2);
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(SequenceFixture, DestroyingOwnObjectOrAnotherSequenceFromAStep) {
    SequenceHandle victim = runner->StartSequence(runner->Steps("v", 5));
    runner->StartSequence(runner->StopOther(&victim));
    SequenceHandle self = runner->StartSequence(runner->DestroySelf());
    // In frame 2 the victim was started first and so still writes v1. It is then stopped, and the
    // last sequence destroys the owner of all three.
    Frames(3);
    EXPECT_EQ(journal, (Journal{"v0@1", "v1@2", "stopped-other@2", "handle-empty@2"}));
    EXPECT_FALSE(victim.IsRunning());
    EXPECT_FALSE(self.IsRunning());
    EXPECT_EQ(engine.sequences().RunningCount(), 0u);
}

TEST_F(SequenceFixture, StartOnInactiveObjectIsRefused) {
    runner->gameObject().SetActive(false);
    // Calling Steps only creates the sequence. The refused start never runs its body, so even the
    // first entry is missing.
    SequenceHandle h = runner->StartSequence(runner->Steps("x", 1));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(journal.empty());
}

TEST_F(SequenceFixture, AwaitingAChildSequenceWaitsForItsEnd) {
    runner->StartSequence(runner->Parent());
    Frames(3);
    EXPECT_EQ(journal,
              (Journal{"parent-start@1", "child0@1", "child1@2", "childend@3", "parent-end@4"}))
        << "the parent notices the end in the next phase";
}

TEST_F(SequenceFixture, WaitSecondsCountsDownOnTheChosenClock) {
    // 0.06 s: the start subtracts the current frame time, then one subtraction per frame until
    // <= 0, and the frame after that resumes (at 1/60 s: 0.06 - 4/60 < 0, resumed in frame 4).
    struct Case {
        float timeScale;
        bool unscaled;
        int framesUntilDone;  // -1: not done within 10 frames
    } cases[] = {{1.0f, false, 4}, {0.5f, false, 8}, {0.0f, false, -1}, {0.0f, true, 4}};
    for (const Case& c : cases) {
        journal.clear();
        engine.clock().SetTimeScale(c.timeScale);
        engine.Step(kDt);  // so the frame time seen at the start is already scaled
        runner->StartSequence(runner->Wait(0.06f, c.unscaled));
        int done = -1;
        // Stops at the first entry; done stays -1 if 12 frames pass without one. At half speed a
        // frame is worth 1/120 s, so 0.06 s takes 8 subtractions, one at the start and seven in
        // frames, and frame 8 resumes.
        for (int f = 1; f <= 12 && done < 0; ++f) {
            engine.Step(kDt);
            if (!journal.empty()) done = f;
        }
        EXPECT_EQ(done, c.framesUntilDone)
            << "timeScale " << c.timeScale << " unscaled " << c.unscaled;
        // At time scale 0 the wait is still pending here and could otherwise write into the
        // journal of the next case.
        runner->StopAllSequences();
        engine.Step(kDt);
    }
    engine.clock().SetTimeScale(1);
}

TEST_F(SequenceFixture, WaitOfZeroDoesNotSuspendAndWaitUntilPolls) {
    runner->StartSequence(runner->Wait(0, false));
    EXPECT_EQ(journal, (Journal{"waited@1"}));
    bool flag = false;
    // The lambda captures nothing and takes its data as parameters, because a coroutine keeps
    // copies of its parameters but not of the closure's captures.
    auto body = [](Runner* r, bool* f) -> Sequence {
        co_await WaitUntil([f] { return *f; });
        r->Mark("until");
    };
    runner->StartSequence(body(runner, &flag));
    Frames(2);
    EXPECT_EQ(journal.size(), 1u);
    // Frames 2 and 3 polled the condition in vain. It turns true before frame 4, and the sequence
    // goes on within that same frame.
    flag = true;
    Frames(1);
    EXPECT_EQ(journal.back(), "until@4");
}

}  // namespace
}  // namespace hw::test
