/*
 * Checks the finger state in Input and the foreground notifications in AppFocus. Both are static
 * and shared by the whole process, so the fixtures reset them before and after each test.
 * BeginFrame opens an input frame: it clears the down and up edges, while the held state carries
 * over until a release.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/AppFocus.h"
#include "engine/runtime/Input.h"

namespace hw {
namespace {

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, PressAndReleaseInOneFrameAreBothSeen) {
    Input::BeginFrame();
    Input::FeedPress({5, 6});
    Input::FeedRelease({7, 8});
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_TRUE(Input::GetMouseButtonUp());
    EXPECT_FALSE(Input::GetMouseButton());
    EXPECT_EQ(Input::mousePosition().x, 7);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown());
    EXPECT_FALSE(Input::GetMouseButtonUp());
}

TEST_F(InputTest, HeldStateSpansFramesAndRepeatsAreNotNewPresses) {
    Input::BeginFrame();
    Input::FeedPress({1, 1});
    Input::BeginFrame();
    Input::FeedPress({2, 2});  // a second device reporting the same finger
    EXPECT_TRUE(Input::GetMouseButton());
    EXPECT_FALSE(Input::GetMouseButtonDown());
    EXPECT_EQ(Input::touchCount(), 1);
    Input::FeedMove({3, 4});
    EXPECT_EQ(Input::mousePosition().y, 4);
    Input::BeginFrame();
    Input::FeedRelease({3, 4});
    // The repeated release changes nothing: the finger count stays at 0 and the up edge remains
    // set for this frame.
    Input::FeedRelease({3, 4});
    EXPECT_TRUE(Input::GetMouseButtonUp());
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(1)) << "only the one finger exists";
}

class AppFocusTest : public ::testing::Test {
  protected:
    void SetUp() override { AppFocus::Reset(); }
    void TearDown() override { AppFocus::Reset(); }
};

TEST_F(AppFocusTest, ListenersHearChangesOnlyInSubscriptionOrder) {
    std::vector<int> heard;
    AppFocus::Subscribe([&](bool fg) { heard.push_back(fg ? 1 : 10); });
    AppFocus::Subscribe([&](bool fg) { heard.push_back(fg ? 2 : 20); });
    AppFocus::Notify(true);  // already in front: nothing to tell
    AppFocus::Notify(false);
    AppFocus::Notify(false);
    AppFocus::Notify(true);
    // The first false gives 10, 20, the repeated false gives nothing, and the return to true gives
    // 1, 2.
    EXPECT_EQ((std::vector<int>{10, 20, 1, 2}), heard);
    EXPECT_TRUE(AppFocus::IsForeground());
}

TEST_F(AppFocusTest, ListenerMayUnsubscribeItselfAndOthersDuringDelivery) {
    std::vector<int> heard;
    AppFocus::Id second = 0;
    AppFocus::Id first = 0;
    // The listener captures both ids by reference because they are assigned only once Subscribe
    // returns; by delivery time they hold the real values.
    first = AppFocus::Subscribe([&](bool) {
        heard.push_back(1);
        AppFocus::Unsubscribe(first);
        AppFocus::Unsubscribe(second);
    });
    second = AppFocus::Subscribe([&](bool) { heard.push_back(2); });
    AppFocus::Subscribe([&](bool) { heard.push_back(3); });
    AppFocus::Notify(false);
    AppFocus::Notify(true);
    // In the first delivery listener 1 removes itself and listener 2, which is then skipped
    // although its turn was still to come, and 3 is heard. The second delivery reaches 3 alone.
    EXPECT_EQ((std::vector<int>{1, 3, 3}), heard);
}

}  // namespace
}  // namespace hw
