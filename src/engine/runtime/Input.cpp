/*
 * Press and release flags come from comparing each sample with `held`: a repeated press, or a
 * release with nothing held, moves the position but raises no flag.
 */
#include "engine/runtime/Input.h"

namespace hw {

void Input::BeginFrame() {
    state_.pressed = false;
    state_.released = false;
}

void Input::FeedMove(Vec2 position) {
    state_.position = position;
}

void Input::FeedPress(Vec2 position) {
    state_.position = position;
    if (!state_.held) state_.pressed = true;
    state_.held = true;
}

void Input::FeedRelease(Vec2 position) {
    state_.position = position;
    if (state_.held) state_.released = true;
    state_.held = false;
}

void Input::Reset() {
    state_ = State{};
}

}  // namespace hw
