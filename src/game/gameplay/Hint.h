#pragma once
// Hint: a faint line in one crowd's colour showing where that colour's line should go. Its
// points are its own position followed by its active descendants, depth first, so a hint is
// authored by placing child objects along the way. The level opens all hints (tutorial levels,
// a bought hint) and closes a colour's hint once that colour's line is accepted.
//
// Authored: color. Draws with the LineRenderer on its object (one is added when missing).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/gameplay/EColor.h"

namespace hw {
class LineRenderer;
}

class Hint : public hw::ComponentT<Hint> {
  public:
    /// Opacity of the hint line over the colour's line colour.
    static constexpr float kAlpha = 0.3f;
    /// Width of the line added when the hint has no LineRenderer (a drawn line's width).
    static constexpr float kDefaultWidth = 0.3f;

    EColor color = EColor::blue;
    std::vector<hw::Handle<hw::Transform>> points;

    /// "hint " + colour name: the name the object is given when authored.
    std::string AuthoredName() const;
    /// Collects the points and draws them as the line.
    void BuildObject();

    /// Built on load, so a hint whose children moved in the document still draws where they are.
    void Awake() override;
    void RemapReferences(const hw::ReferenceRemap& remap) override {
        for (auto& p : points) p = remap.Map(p);
    }

  private:
    static void Collect(hw::Transform& t, std::vector<hw::Handle<hw::Transform>>& out);
};
