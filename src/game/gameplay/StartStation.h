#pragma once
// StartStation: one crowd of walkers of one colour. The crowd stands in a grid (columns first,
// centred on the station, rows downwards) on the station's first frame, when every station of
// the level exists and the level's scale is final. It receives its accepted line (SetPath) and
// hands its queue to the line when the walk starts (Prepare). Named after its colour and count
// when loaded.
//
// Authored: walkerCount, _color, level, space.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/gameplay/EColor.h"
#include "game/gameplay/LinePath.h"

class Level;

/// Grid of a crowd: x columns, y rows.
struct Formation {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Formation&) const = default;
};

class StartStation : public hw::ComponentT<StartStation> {
  public:
    int32_t walkerCount = 1;
    EColor _color = EColor::blue;
    hw::Handle<LinePath> path;
    hw::Handle<Level> level;
    Formation formation;
    std::shared_ptr<WalkerList> walkers;
    float space = 0.8f;

    EColor color() const { return _color; }

    /// x = floor(sqrt(n)), y = n div x, one more column when x * y < n: at least n places.
    static Formation CalcFormation(int32_t n);
    /// "[" + colour name + "] Start " + walkerCount: the name the object is given when loaded.
    std::string AuthoredName() const;
    void SetPath(LinePath& line);
    void Prepare();

    void Awake() override;
    void Start() override;
    void RemapReferences(const hw::ReferenceRemap& remap) override;
};
