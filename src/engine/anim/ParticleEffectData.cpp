/*
 * Loads particle effect settings from JSON and samples their over-life curves. Load reads the file
 * and hands the text to Parse, which fills a new ParticleEffectData through ParticleJsonReader and
 * returns it only if every check passed; otherwise the half-filled object is dropped, the message
 * is logged and null comes back. Absent fields keep their defaults, and unknown keys on the root
 * or a burst only warn. SizeAt and ColorAt depend on the key order that the reader enforces.
 */
#include "engine/anim/ParticleEffectData.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/anim/AnimJson.h"

namespace hw {

using animjson::Json;

namespace {

// Keeps a typo in authored data from reserving an absurd particle array.
constexpr int kMaxParticlesLimit = 10000;

// Finds the first key at or past t and blends from the one before it, holding the end values
// outside the keyed range. Keys must be in ascending t. Two keys may share a t to make a step:
// with values 1 and 5 both at 0.5, t = 0.5 gives 1 and anything just above starts from 5.
template <typename Key, typename Value, typename LerpFn>
Value SampleKeys(const std::vector<Key>& keys, float t, Value Key::*field, Value fallback,
                 LerpFn lerp) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().t) return keys.front().*field;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].t) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            float span = b.t - a.t;
            float f = span > 0 ? (t - a.t) / span : 1.0f;
            return lerp(a.*field, b.*field, f);
        }
    }
    return keys.back().*field;
}

// Turns a parsed document into effect settings, stopping at the first problem. A helper that
// returns false has left its message in r_, so Read can chain the helpers and Error() then holds
// the text.
class ParticleJsonReader {
  public:
    explicit ParticleJsonReader(std::string_view fileName) : r_(fileName) {}
    bool Read(const Json& root, ParticleEffectData& d);
    const std::string& Error() const { return r_.error(); }

  private:
    /// A number (min = max) or [min, max].
    bool Range(const Json& obj, const char* key, FloatRange& out);
    bool SizeCurve(const Json& obj, std::vector<SizeKey>& out);
    bool Gradient(const Json& obj, std::vector<ColorStop>& out);

    animjson::Reader r_;
    // Names the element in messages about root fields; keys, stops and bursts build their own name
    // with an index.
    const char* where_ = "effect";
};

// A single number fills both ends: 2 becomes min 2 and max 2. An absent key leaves out untouched.
bool ParticleJsonReader::Range(const Json& obj, const char* key, FloatRange& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (it->is_number()) {
        out.min = out.max = it->get<float>();
        return true;
    }
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
        out.min = (*it)[0].get<float>();
        out.max = (*it)[1].get<float>();
        // Equal ends are allowed; only a reversed pair such as [3, 1] is refused.
        if (out.max < out.min) return r_.Fail(where_, std::string("'") + key + "': max below min");
        return true;
    }
    return r_.Fail(where_, std::string("'") + key + "' must be a number or [min, max]");
}

bool ParticleJsonReader::SizeCurve(const Json& obj, std::vector<SizeKey>& out) {
    auto it = obj.find("sizeOverLife");
    if (it == obj.end()) return true;
    const std::string where = "sizeOverLife";
    if (it->is_object()) {
        // A missing end defaults to 1, so a lone "start" of 0 grows from 0 to 1 over the life.
        SizeKey a{0, 1}, b{1, 1};
        if (!r_.Float(*it, "start", a.value, where) || !r_.Float(*it, "end", b.value, where))
            return false;
        out = {a, b};
        return true;
    }
    if (!it->is_array()) return r_.Fail(where, "must be {\"start\", \"end\"} or an array of keys");
    // An empty array adds no keys, the same result as leaving the field out.
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& k = (*it)[i];
        std::string kw = where + " key #" + std::to_string(i);
        if (!k.is_object()) return r_.Fail(kw, "must be an object");
        SizeKey key;
        if (!r_.Float(k, "t", key.t, kw) || !r_.Float(k, "value", key.value, kw)) return false;
        if (key.t < 0 || key.t > 1) return r_.Fail(kw, "t must be within 0..1");
        // SampleKeys scans forward and would blend the wrong pair if t went back. Equal values
        // pass, which permits a step.
        if (!out.empty() && key.t < out.back().t) return r_.Fail(kw, "keys must be in order");
        out.push_back(key);
    }
    return true;
}

bool ParticleJsonReader::Gradient(const Json& obj, std::vector<ColorStop>& out) {
    auto it = obj.find("colorOverLife");
    if (it == obj.end()) return true;
    const std::string where = "colorOverLife";
    if (it->is_object()) {
        // White is the default at both ends, so giving only "end" fades from white to that colour.
        ColorStop a{0, Color::White()}, b{1, Color::White()};
        if (!r_.ColorField(*it, "start", a.color, where) ||
            !r_.ColorField(*it, "end", b.color, where))
            return false;
        out = {a, b};
        return true;
    }
    if (!it->is_array()) return r_.Fail(where, "must be {\"start\", \"end\"} or an array of stops");
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& k = (*it)[i];
        std::string kw = where + " stop #" + std::to_string(i);
        if (!k.is_object()) return r_.Fail(kw, "must be an object");
        ColorStop stop;
        if (!r_.Float(k, "t", stop.t, kw) || !r_.ColorField(k, "color", stop.color, kw))
            return false;
        if (stop.t < 0 || stop.t > 1) return r_.Fail(kw, "t must be within 0..1");
        if (!out.empty() && stop.t < out.back().t) return r_.Fail(kw, "stops must be in order");
        out.push_back(stop);
    }
    return true;
}

bool ParticleJsonReader::Read(const Json& root, ParticleEffectData& d) {
    if (!root.is_object()) return r_.Fail("", "the document must be an object");
    // A misspelt key leaves its default in force and the load still succeeds. A new field must be
    // added to this list as well as to the reads below.
    r_.WarnUnknownKeys(
        root,
        {"duration", "looping", "bursts", "rate", "lifetime", "startSpeed", "direction", "spread",
         "radius", "gravity", "startSize", "startRotation", "angularVelocity", "startColor",
         "sizeOverLife", "colorOverLife", "maxParticles", "region", "space"},
        where_);
    std::string space = "world";
    // The chain stops at the first failed read, so the error names the first bad field in this
    // order. Range checks wait until every value has the right type.
    if (!r_.Float(root, "duration", d.durationSec, where_) ||
        !r_.Bool(root, "looping", d.looping, where_) ||
        !r_.Float(root, "rate", d.ratePerSec, where_) || !Range(root, "lifetime", d.lifetimeSec) ||
        !Range(root, "startSpeed", d.startSpeed) ||
        !r_.Float(root, "direction", d.directionDeg, where_) ||
        !r_.Float(root, "spread", d.spreadDeg, where_) ||
        !r_.Float(root, "radius", d.emitRadius, where_) ||
        !r_.Vec2Field(root, "gravity", d.gravity, where_) ||
        !Range(root, "startSize", d.startSize) ||
        !Range(root, "startRotation", d.startRotationDeg) ||
        !Range(root, "angularVelocity", d.angularVelocityDeg) ||
        !r_.ColorField(root, "startColor", d.startColor, where_) ||
        !SizeCurve(root, d.sizeOverLife) || !Gradient(root, d.colorOverLife) ||
        !r_.Int(root, "maxParticles", d.maxParticles, where_) ||
        !r_.String(root, "region", d.region, where_) || !r_.String(root, "space", space, where_))
        return false;

    if (d.durationSec <= 0) return r_.Fail(where_, "'duration' must be above 0");
    if (d.ratePerSec < 0) return r_.Fail(where_, "'rate' must not be negative");
    // Checking min is enough for an authored range, as Range has already refused a max below it.
    if (d.lifetimeSec.min <= 0) return r_.Fail(where_, "'lifetime' must be above 0");
    if (d.emitRadius < 0) return r_.Fail(where_, "'radius' must not be negative");
    // ParticleEffect reserves its draw list from this number, so a negative or huge value must not
    // get through.
    if (d.maxParticles < 1 || d.maxParticles > kMaxParticlesLimit)
        return r_.Fail(where_,
                       "'maxParticles' must be within 1.." + std::to_string(kMaxParticlesLimit));
    if (space == "world") {
        d.space = ParticleSpace::World;
    } else if (space == "local") {
        d.space = ParticleSpace::Local;
    } else {
        return r_.Fail(where_, "'space' must be \"world\" or \"local\", not '" + space + "'");
    }

    // Bursts come after the duration check because their times are compared with durationSec.
    const Json* bursts = nullptr;
    if (!r_.Array(root, "bursts", bursts, where_)) return false;
    if (bursts) {
        for (size_t i = 0; i < bursts->size(); ++i) {
            const Json& b = (*bursts)[i];
            std::string bw = "burst #" + std::to_string(i);
            if (!b.is_object()) return r_.Fail(bw, "must be an object");
            r_.WarnUnknownKeys(b, {"time", "count"}, bw);
            ParticleBurst burst;
            if (!r_.Float(b, "time", burst.timeSec, bw) || !r_.Int(b, "count", burst.count, bw))
                return false;
            if (burst.timeSec < 0) return r_.Fail(bw, "'time' must not be negative");
            if (burst.count < 0) return r_.Fail(bw, "'count' must not be negative");
            // The burst is kept despite the warning, and one exactly at the duration does not
            // warn.
            if (burst.timeSec > d.durationSec)
                spdlog::warn("{}: {}: time {} is past the duration and never fires", r_.file(), bw,
                             burst.timeSec);
            d.bursts.push_back(burst);
        }
        // Stable, so bursts at the same time keep their authored order: times 2, 0, 2 become 0 and
        // then both 2s as written.
        std::stable_sort(
            d.bursts.begin(), d.bursts.end(),
            [](const ParticleBurst& a, const ParticleBurst& b) { return a.timeSec < b.timeSec; });
    }
    return true;
}

}  // namespace

// Keys of 1 at t = 0 and 0 at t = 1 give 0.75 for f = 0.25. Without keys the size is 1.
float ParticleEffectData::SizeAt(float f) const {
    return SampleKeys(sizeOverLife, f, &SizeKey::value, 1.0f,
                      [](float a, float b, float t) { return a + (b - a) * t; });
}

Color ParticleEffectData::ColorAt(float f) const {
    return SampleKeys(colorOverLife, f, &ColorStop::color, Color::White(), Color::Lerp);
}

std::shared_ptr<ParticleEffectData> ParticleEffectData::Parse(std::string_view text,
                                                              std::string_view fileName,
                                                              std::string* error) {
    auto data = std::make_shared<ParticleEffectData>();
    data->fileName = std::string(fileName);
    std::string message;
    Json root;
    std::string why;
    if (!animjson::Parse(text, root, why)) {
        message = std::string(fileName) + ": not valid JSON: " + why;
    } else {
        ParticleJsonReader reader(fileName);
        if (!reader.Read(root, *data)) message = reader.Error();
    }
    // An empty message means success, and error is then left untouched.
    if (!message.empty()) {
        spdlog::error("{}", message);
        if (error) *error = message;
        return nullptr;
    }
    return data;
}

std::shared_ptr<ParticleEffectData> ParticleEffectData::Load(const std::string& path,
                                                             std::string* error) {
    std::string text, why;
    if (!animjson::ReadFile(path, text, why)) {
        std::string message = path + ": cannot read the file: " + why;
        spdlog::error("{}", message);
        if (error) *error = message;
        return nullptr;
    }
    // Parse logs and fills error itself, so nothing is reported twice; the path serves as the file
    // name in its messages.
    return Parse(text, path, error);
}

}  // namespace hw
