/*
 * Plays the fixture character's animations through an AnimationState, then checks the pose, the
 * completion reports and the current track entry after a known number of frames. Update moves the
 * track times on and calls the complete listener; Apply then writes the pose into the Skeleton, so
 * Step calls them in that order. The fixture's listener logs completions as strings, which the
 * tests compare with the loop ends they expect. Expected positions come from the keys of "run",
 * which moves the body from x = 0 to 2 in one second.
 */
#include "engine/anim/AnimationState.h"

#include <gtest/gtest.h>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonFixture.h"

namespace hw {
namespace {

class AnimationStateTest : public ::testing::Test {
  protected:
    // Members are built in declaration order, so data has to stay above skeleton and state, whose
    // initialisers read it.
    std::shared_ptr<SkeletonData> data = test::LoadCharacter();
    Skeleton skeleton{data};
    AnimationState state{data};
    std::vector<std::string> completions;  // "track:animation:loops"

    void SetUp() override {
        state.SetCompleteListener([this](int track, const TrackEntry& e) {
            completions.push_back(std::to_string(track) + ":" + e.animation->name + ":" +
                                  std::to_string(e.completedLoops));
        });
    }
    // 1/16 s steps add up exactly, so key and loop boundaries are hit on the frame.
    void Step(int frames, float dt = 0.0625f) {
        for (int i = 0; i < frames; ++i) {
            state.Update(dt);
            state.Apply(skeleton);
        }
    }
};

TEST_F(AnimationStateTest, NonLoopingCompletesOnceAndHoldsTheLastPose) {
    ASSERT_TRUE(state.SetAnimation(0, "run", false));
    Step(15);  // 0.9375 s of a 1 s animation
    EXPECT_TRUE(completions.empty());
    Step(1);
    EXPECT_EQ(completions, std::vector<std::string>{"0:run:1"});
    // Another 2.5 s past the end: the time must not wrap, so the body stays at its last key, x =
    // 2.
    Step(40);
    EXPECT_EQ(completions.size(), 1u) << "a finished animation does not complete again";
    EXPECT_NEAR(skeleton.FindBone("body")->x, 2, 1e-4);
    EXPECT_TRUE(state.GetCurrent(0)->IsComplete());
}

TEST_F(AnimationStateTest, LoopingCompletesAtEveryLoopEnd) {
    state.SetAnimation(0, "run", true);
    // The ends at 1 s and 2 s are reported; the half loop left over puts the body at 2 * 0.5 = 1.
    Step(40);  // 2.5 s
    EXPECT_EQ(completions, (std::vector<std::string>{"0:run:1", "0:run:2"}));
    EXPECT_NEAR(state.GetCurrent(0)->AnimationTime(), 0.5f, 1e-4);
    EXPECT_NEAR(skeleton.FindBone("body")->x, 1, 1e-3);

    // One big step across several loop ends reports each of them.
    completions.clear();
    // From 2.5 s to 5.5 s passes the ends at 3, 4 and 5 s. Apply is not called here, so the
    // reports come from Update alone.
    state.Update(3.0f);
    EXPECT_EQ(completions, (std::vector<std::string>{"0:run:3", "0:run:4", "0:run:5"}));
}

TEST_F(AnimationStateTest, SpeedAndStartTime) {
    struct Case {
        float entryScale, globalScale, startTime;
        int framesToComplete;  // 1/16 s frames until the 1 s "run" completes
    };
    // Both scales multiply the step: at global 0.5 a frame adds 1/32 s, hence 32 frames. The last
    // case overshoots instead of landing on the end: 0.9 + 0.065625 = 0.965625 after one frame,
    // 1.03125 after two.
    const Case cases[] = {
        {1, 1, 0, 16}, {2, 1, 0, 8}, {1, 0.5f, 0, 32}, {1, 1, 0.5f, 8}, {1.05f, 1, 0.9f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry x" << c.entryScale << " global x" << c.globalScale
                                        << " start " << c.startTime);
        completions.clear();
        // The same state serves all the cases, so the global scale is set again each time.
        state.timeScale = c.globalScale;
        TrackEntry* e = state.SetAnimation(0, "run", false);
        ASSERT_TRUE(e);
        e->timeScale = c.entryScale;
        e->trackTime = c.startTime;
        Step(c.framesToComplete - 1);
        EXPECT_TRUE(completions.empty());
        Step(1);
        EXPECT_EQ(completions.size(), 1u);
    }
}

TEST_F(AnimationStateTest, ReplacingResetsWhatTheOldAnimationKeyed) {
    state.SetAnimation(0, "run", true);
    Step(5);
    // Five frames are 0.3125 s, and the arm turns 90 degrees in 0.5 s, so it stands at 56.25
    // degrees here.
    ASSERT_GT(skeleton.FindBone("arm")->rotation, 10);
    // "idle" keys no rotation: the arm must not stay bent from "run".
    state.SetAnimation(0, "idle", true);
    Step(1);
    EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->rotation, 0);
    EXPECT_FLOAT_EQ(skeleton.FindBone("body")->x, 0);
    EXPECT_EQ(skeleton.FindSlot("m")->attachment->region, "base/mouth");
}

TEST_F(AnimationStateTest, HigherTrackWinsAndClearKeepsThePose) {
    state.SetAnimation(0, "run", true);
    // Track 1 keys the body translation at a different time of the same animation.
    state.SetAnimation(1, "run", true)->trackTime = 0.5f;
    // Track 0 is now at 0.0625 s and track 1 at 0.5625 s; the body takes the value of track 1, not
    // a sum or a mix.
    Step(1);
    EXPECT_NEAR(skeleton.FindBone("body")->x, 2 * 0.5625f, 1e-4);
    state.ClearTrack(1);
    EXPECT_EQ(state.GetCurrent(1), nullptr);
    // With track 1 gone, track 0 shows through at its own time, 0.125 s, which it kept advancing
    // while covered.
    Step(1);
    EXPECT_NEAR(skeleton.FindBone("body")->x, 2 * 0.125f, 1e-4);
    state.ClearTracks();
    Step(3);
    EXPECT_NEAR(skeleton.FindBone("body")->x, 2 * 0.125f, 1e-4) << "cleared tracks pose nothing";
    EXPECT_TRUE(completions.empty());
}

TEST_F(AnimationStateTest, UnknownAnimationOrTrackKeepsWhatPlays) {
    state.SetAnimation(0, "run", true);
    EXPECT_EQ(state.SetAnimation(0, "fly", true), nullptr);
    // Track indices run from 0 to kMaxTracks - 1, so this is the first one past the end.
    EXPECT_EQ(state.SetAnimation(AnimationState::kMaxTracks, "run", true), nullptr);
    EXPECT_EQ(state.SetAnimation(-1, "run", true), nullptr);
    ASSERT_TRUE(state.GetCurrent(0));
    EXPECT_EQ(state.GetCurrent(0)->animation->name, "run");
}

TEST_F(AnimationStateTest, ListenerMayStartTheNextAnimation) {
    // The one-shot effect pattern: play once, and on completion move on.
    state.SetCompleteListener([this](int track, const TrackEntry& e) {
        completions.push_back(e.animation->name);
        // The listener replaces the track while Update is still reporting on it. The name in e is
        // read before SetAnimation, and e is not used after it.
        if (e.animation->name == "hit") state.SetAnimation(track, "idle", true);
    });
    state.SetAnimation(0, "hit", false);
    Step(4);  // 0.25 s
    EXPECT_EQ(completions, std::vector<std::string>{"hit"});
    EXPECT_EQ(state.GetCurrent(0)->animation->name, "idle");
    // "idle" lasts 1 s, so it completes 16 frames after the listener started it.
    Step(16);
    EXPECT_EQ(completions, (std::vector<std::string>{"hit", "idle"}));
}

TEST_F(AnimationStateTest, AddAnimationStartsAfterTheCurrentCompletes) {
    state.SetAnimation(0, "hit", false);
    state.AddAnimation(0, "idle", true);
    Step(3);
    EXPECT_EQ(state.GetCurrent(0)->animation->name, "hit");
    // The fourth frame reaches 0.25 s: the completion is reported and the queued entry becomes
    // current in the same step.
    Step(1);
    EXPECT_EQ(completions, std::vector<std::string>{"0:hit:1"});
    EXPECT_EQ(state.GetCurrent(0)->animation->name, "idle");

    // On an empty track it starts at once.
    state.ClearTracks();
    ASSERT_TRUE(state.AddAnimation(2, "run", false));
    EXPECT_EQ(state.GetCurrent(2)->animation->name, "run");
}

TEST_F(AnimationStateTest, SameStepsGiveTheSamePose) {
    // Each run builds its own skeleton and state, so nothing carries over. 1/60 s is not exact in
    // binary, yet equal steps round equally, which is why the results are compared without a
    // tolerance.
    auto run = [this](float startTime) {
        Skeleton s(data);
        AnimationState st(data);
        st.SetAnimation(0, "run", true)->trackTime = startTime;
        st.SetAnimation(1, "idle", true)->timeScale = 0.97f;
        for (int i = 0; i < 300; ++i) {
            st.Update(1 / 60.0f);
            st.Apply(s);
        }
        s.UpdateWorldTransform();
        return s.FindBone("arm")->world;
    };
    Mat2D a = run(0.3f), b = run(0.3f);
    EXPECT_EQ(a.a, b.a);
    EXPECT_EQ(a.tx, b.tx);
    EXPECT_EQ(a.ty, b.ty);
}

}  // namespace
}  // namespace hw
