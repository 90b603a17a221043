/*
 * Spawns a crowd in a centred grid, then turns it into a queue once a line is drawn. Awake makes
 * the list and grid that Start fills with walkers; SetPath trims the line and sorts the list;
 * Prepare shares it with the line, so it must follow SetPath.
 */
#include "game/gameplay/StartStation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/gameplay/PlayContext.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/Walker.h"

// The grid always holds n: 7 gives 2 columns of 3, which is 6, so a third column is added; 8 gives
// 2 by 4 exactly.
Formation StartStation::CalcFormation(int32_t n) {
    Formation f;
    if (n <= 0) return f;
    f.x = static_cast<int32_t>(std::floor(std::sqrt(static_cast<double>(n))));
    f.y = f.x != 0 ? n / f.x : 0;
    if (f.x * f.y != n) f.x += 1;
    return f;
}

std::string StartStation::AuthoredName() const {
    return "[" + std::string(ColorName(_color)) + "] Start " + std::to_string(walkerCount);
}

void StartStation::Awake() {
    gameObject().SetName(AuthoredName());
    // A copy must not share the template's list: every crowd has its own queue.
    walkers = std::make_shared<WalkerList>();
    formation = CalcFormation(walkerCount);
    if (Level* l = level.Get()) l->CheckScale(formation.x);
}

void StartStation::RemapReferences(const hw::ReferenceRemap& remap) {
    path = remap.Map(path);
}

void StartStation::Start() {
    PlayContext* gp = PlayContext::current();
    if (gp == nullptr) return;
    Level* l = level.Get();
    float scale = l != nullptr ? l->scale : 1.0f;
    const int fx = formation.x, fy = formation.y;
    const float d = space * 1.2f;
    hw::Vec3 p = transform().position();
    int i = 0;
    for (int j = 0; j < fx; ++j)
        for (int k = 0; k < fy && i < walkerCount; ++k) {
            Walker* w = gp->GetWalker(_color);
            if (w == nullptr) return;  // no template for this colour (reported by GetWalker)
            // Columns are centred on the station: with three, the offsets are -d, 0 and +d. Rows
            // run downwards.
            w->SetData(scale, {p.x + (float(j) + 0.5f - float(fx) * 0.5f) * d, p.y - float(k) * d});
            walkers->push_back(w->handle());
            ++i;
        }
}

void StartStation::SetPath(LinePath& line) {
    path = line.handle();
    // Trimming comes first because the sort below measures from the line's first point.
    line.CutUnnecessaryPart();
    PlayContext* gp = PlayContext::current();
    if (gp != nullptr && gp->mode() == EMod::pet_mod) line.PlusPosition();
    size_t n = std::min(walkers->size(), static_cast<size_t>(std::max(walkerCount, 0)));
    for (size_t i = 0; i < n; ++i)
        if (Walker* w = (*walkers)[i].Get()) w->SetPath(line);
    hw::Vec2 start{line.startPos().x, line.startPos().y};
    auto dist = [&](const hw::Handle<Walker>& h) {
        Walker* w = h.Get();
        // Walkers that are gone count as distance 0 and sort to the front.
        return w != nullptr ? hw::Vec2::Distance(w->oldPos, start) : 0.0f;
    };
    // Stable, so equal distances keep the spawn order and runs are repeatable.
    std::stable_sort(walkers->begin(), walkers->end(),
                     [&](const auto& a, const auto& b) { return dist(a) < dist(b); });
}

void StartStation::Prepare() {
    // Shares the pointer, so removals by either side show in both.
    if (LinePath* line = path.Get()) line->walkers = walkers;
}
