#pragma once
// Scripted finger input for headless level runs: a list of strokes in world units, played back
// one pointer sample per frame. Each stroke waits `wait` seconds (after the first frame, or after
// the previous release), presses at its first point, moves along its points at `speed` world
// units per second and releases on the frame after it reached the last point.
//
//   {"strokes": [{"points": [[x, y], ...], "speed": 8, "wait": 0.5}]}

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace hw::app {

struct Stroke {
    std::vector<Vec2> points;
    float speed = 8.0f;  ///< world units per second
    float wait = 0.5f;   ///< seconds before the press
};

struct InputScript {
    std::vector<Stroke> strokes;

    /// Parses a script; on failure `error` names the file and the field ("input.json:
    /// strokes[1].points: expected at least one [x, y] point").
    static std::optional<InputScript> Parse(std::string_view text, std::string_view file,
                                            std::string& error);
};

/// The finger as the script moves it this frame.
struct PointerSample {
    bool held = false;  ///< touching the screen after this frame's sample
    bool down = false;  ///< the press happened this frame
    bool up = false;    ///< the release happened this frame
    Vec2 world;         ///< where the finger is (world units)
};

class ScriptPlayer {
  public:
    explicit ScriptPlayer(InputScript script) : script_(std::move(script)) {}

    /// The sample for a frame that lasts `dt` seconds; call once per frame from the first.
    PointerSample Next(float dt);
    /// Every stroke has been released.
    bool finished() const { return stroke_ >= script_.strokes.size(); }

  private:
    enum class Phase { Waiting, Moving, Arrived };
    Vec2 PointAt(const Stroke& s, float distance) const;
    static double Length(const Stroke& s);

    InputScript script_;
    size_t stroke_ = 0;
    Phase phase_ = Phase::Waiting;
    float waited_ = 0;
    /// Where the finger is along the stroke (the sum of the steps, as samples have always been
    /// placed, so recorded runs repeat).
    float travelled_ = 0;
    /// The same sum kept exactly, to decide the end: a stroke whose length is a whole number of
    /// steps ends on that step whatever the rounding of `travelled_`.
    double reached_ = 0;
    double length_ = 0;  // of the stroke being drawn
    bool firstFrame_ = true;
};

}  // namespace hw::app
