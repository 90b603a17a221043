/*
 * Reads a JSON list of finger strokes and plays it back as one pointer sample per frame. Parse
 * stops at the first bad value, so the player can count on at least one point, a speed above 0 and
 * a wait of 0 or more in each stroke. Next then steps through waiting, moving and arrived for each
 * stroke in turn, and a press and its release never share a frame. The position comes from a float
 * sum of the steps, the end of the stroke from a double one.
 */
#include "app/InputScript.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>

#include "engine/io/JsonText.h"

namespace hw::app {

namespace {

using json = nlohmann::json;

// The part of one frame's step by which the finger may fall short of the last point and still
// have reached it: far above the rounding of summed steps, far below anything a script means.
constexpr double kArrivalTolerance = 1e-3;

// A number the player's float coordinates can hold (converting a larger one is undefined).
bool IsFloat(const json& v) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= double(FLT_MAX);
}

// A missing key succeeds and leaves `out` at its default; a key that is present must hold a
// number, so null is an error.
bool ReadNumber(const json& j, const char* key, float& out, std::string& error,
                const std::string& where) {
    if (!j.contains(key)) return true;
    const json& v = j.at(key);
    if (!IsFloat(v)) {
        error = where + "." + key + ": expected a number";
        return false;
    }
    out = v.get<float>();
    return true;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view file,
                                              std::string& error) {
    const std::string name(file);
    json doc;
    std::string why;
    if (!ParseJson(text, doc, why)) {
        error = name + ": not valid JSON: " + why;
        return std::nullopt;
    }
    if (!doc.is_object() || !doc.contains("strokes") || !doc["strokes"].is_array()) {
        error = name + ": strokes: expected an array of strokes";
        return std::nullopt;
    }
    InputScript script;
    const json& strokes = doc["strokes"];
    for (size_t i = 0; i < strokes.size(); ++i) {
        const std::string where = name + ": strokes[" + std::to_string(i) + "]";
        const json& s = strokes[i];
        if (!s.is_object()) {
            error = where + ": expected an object";
            return std::nullopt;
        }
        Stroke stroke;
        // Stands in for a missing "points", so that case gets the same error as an empty list. It
        // is static because `points` refers to it without copying.
        static const json kNoPoints = json::array();
        auto found = s.find("points");
        const json& points = found != s.end() ? *found : kNoPoints;
        if (!points.is_array() || points.empty()) {
            error = where + ".points: expected at least one [x, y] point";
            return std::nullopt;
        }
        for (size_t k = 0; k < points.size(); ++k) {
            const json& p = points[k];
            if (!p.is_array() || p.size() != 2 || !IsFloat(p[0]) || !IsFloat(p[1])) {
                error = where + ".points[" + std::to_string(k) + "]: expected [x, y]";
                return std::nullopt;
            }
            stroke.points.push_back({p[0].get<float>(), p[1].get<float>()});
        }
        if (!ReadNumber(s, "speed", stroke.speed, error, where) ||
            !ReadNumber(s, "wait", stroke.wait, error, where))
            return std::nullopt;
        // At speed 0 the finger would never reach the end and the script would never finish.
        if (stroke.speed <= 0) {
            error = where + ".speed: must be above 0";
            return std::nullopt;
        }
        if (stroke.wait < 0) {
            error = where + ".wait: must not be negative";
            return std::nullopt;
        }
        script.strokes.push_back(std::move(stroke));
    }
    return script;
}

// A single point skips the loop and gives 0, which Next treats as a tap.
double ScriptPlayer::Length(const Stroke& s) {
    double total = 0;
    for (size_t i = 1; i < s.points.size(); ++i)
        total += double(Vec2::Distance(s.points[i - 1], s.points[i]));
    return total;
}

// Walks the segments, taking each one passed off the distance. With points (0,0), (3,0), (3,4) and
// distance 5, the first segment leaves 2, which is half of the second: (3,2). A distance beyond
// the end gives the last point.
Vec2 ScriptPlayer::PointAt(const Stroke& s, float distance) const {
    for (size_t i = 1; i < s.points.size(); ++i) {
        const float seg = Vec2::Distance(s.points[i - 1], s.points[i]);
        if (distance <= seg) {
            // Repeated points make a segment of length 0, which must not be divided by.
            return seg > 0 ? Vec2::Lerp(s.points[i - 1], s.points[i], distance / seg) : s.points[i];
        }
        distance -= seg;
    }
    return s.points.back();
}

PointerSample ScriptPlayer::Next(float dt) {
    PointerSample out;
    if (finished()) return out;
    const Stroke& s = script_.strokes[stroke_];
    switch (phase_) {
        case Phase::Waiting:
            // The level's first frame starts the first wait; it does not count towards it.
            if (firstFrame_) {
                firstFrame_ = false;
            } else {
                waited_ += dt;
            }
            // The small margin absorbs rounding: 30 steps of 1/60 s may sum to just under 0.5, and
            // the press would then come a frame late.
            if (waited_ + 1e-6f < s.wait) return out;
            phase_ = Phase::Moving;
            travelled_ = 0;
            reached_ = 0;
            // Once per stroke, not once per frame.
            length_ = Length(s);
            out.down = true;
            out.held = true;
            out.world = s.points.front();
            // Nothing to travel, so the moving phase is skipped and the release comes on the next
            // frame.
            if (length_ <= 0) phase_ = Phase::Arrived;
            return out;
        case Phase::Moving: {
            const double step = double(s.speed) * double(dt);
            travelled_ += s.speed * dt;
            reached_ += step;
            out.held = true;
            // At speed 8 and 1/60 s a step is about 0.133, so the margin is about 0.00013. An
            // 8-unit stroke thus ends on its 60th step even if the sum falls a hair short, without
            // an extra frame.
            if (reached_ >= length_ - kArrivalTolerance * step) {
                out.world = s.points.back();
                phase_ = Phase::Arrived;
            } else {
                out.world = PointAt(s, travelled_);
            }
            return out;
        }
        case Phase::Arrived:
            out.up = true;
            out.held = false;
            out.world = s.points.back();
            // The next frame already counts towards the following wait, since `firstFrame_` is
            // false by now.
            ++stroke_;
            phase_ = Phase::Waiting;
            waited_ = 0;
            return out;
    }
    return out;
}

}  // namespace hw::app
