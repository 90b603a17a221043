#include "game/gameplay/Hint.h"

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "game/gameplay/PlayContext.h"

std::string Hint::AuthoredName() const {
    return "hint " + std::string(ColorName(color));
}

void Hint::Awake() {
    gameObject().SetName(AuthoredName());
    BuildObject();
}

void Hint::Collect(hw::Transform& t, std::vector<hw::Handle<hw::Transform>>& out) {
    for (hw::Transform* c : t.children()) {
        if (!c->gameObject().activeSelf()) continue;
        out.emplace_back(c);
        Collect(*c, out);
    }
}

void Hint::BuildObject() {
    points.clear();
    points.emplace_back(&transform());
    Collect(transform(), points);

    hw::LineRenderer* line = GetComponent<hw::LineRenderer>();
    // A hint authored without a renderer of its own still shows, as wide as a drawn line.
    if (line == nullptr) {
        line = gameObject().AddComponent<hw::LineRenderer>();
        line->SetWidth(kDefaultWidth);
    }
    hw::Color c = PlayContext::CurrentData().GetColor(color);
    c.a = kAlpha;
    line->startColor = c;
    line->endColor = c;
    // Kept in the hint's own space, so the line follows when the level is moved after load.
    line->useWorldSpace = false;
    std::vector<hw::Vec3> pos;
    pos.reserve(points.size());
    for (const auto& p : points)
        if (const hw::Transform* t = p.Get()) {
            hw::Vec3 w = t->position();
            pos.push_back({transform().InverseTransformPoint({w.x, w.y}), w.z});
        }
    line->SetPositions(pos);
}
