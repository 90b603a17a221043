/*
 * Measures a loaded level against the format's limits and turns each excess into a problem entry.
 * The whole object tree is counted first, then the walkers of each crowd and of the level, then
 * the points of each hint line. A breach does not stop the later checks, so one call can report
 * several. Hint lines reuse the object count, because each object in a hint's subtree is taken as
 * one point.
 */
#include "game/gameplay/LevelLimits.h"

#include "engine/core/GameObject.h"
#include "game/gameplay/Hint.h"
#include "game/gameplay/StartStation.h"

namespace {

// Objects in the tree under `root` (itself included), without recursion.
int CountObjects(const hw::Transform& root) {
    int count = 0;
    std::vector<const hw::Transform*> todo{&root};
    while (!todo.empty()) {
        const hw::Transform* t = todo.back();
        todo.pop_back();
        ++count;
        for (int i = 0; i < t->childCount(); ++i) todo.push_back(t->GetChild(i));
    }
    return count;
}

}  // namespace

std::vector<LevelLimitProblem> CheckLevelLimits(const hw::GameObject& root) {
    std::vector<LevelLimitProblem> out;
    const int objects = CountObjects(root.transform());
    if (objects > kMaxLevelObjects)
        out.push_back({root.name(), "-",
                       "the level has " + std::to_string(objects) + " objects; at most " +
                           std::to_string(kMaxLevelObjects)});

    std::vector<StartStation*> stations;
    root.GetComponentsInChildren(stations, true);
    long long walkers = 0;
    for (const StartStation* s : stations) {
        if (s->walkerCount > kMaxWalkersPerCrowd)
            out.push_back({s->gameObject().name(), "StartStation.walkerCount",
                           std::to_string(s->walkerCount) + " walkers; a crowd has at most " +
                               std::to_string(kMaxWalkersPerCrowd)});
        // A negative count adds nothing, so it cannot hide another crowd's excess: 30 and -5 make
        // 30.
        walkers += s->walkerCount > 0 ? s->walkerCount : 0;
    }
    if (walkers > kMaxWalkersPerLevel)
        out.push_back({root.name(), "-",
                       std::to_string(walkers) + " walkers in the level; at most " +
                           std::to_string(kMaxWalkersPerLevel)});

    std::vector<Hint*> hints;
    root.GetComponentsInChildren(hints, true);
    for (const Hint* h : hints) {
        // The hint's own object counts too: 99 objects below it make 100 and pass, 100 make 101
        // and do not.
        const int points = CountObjects(h->transform());
        if (points > kMaxHintPoints)
            out.push_back({h->gameObject().name(), "-",
                           "the hint line has " + std::to_string(points) + " points; at most " +
                               std::to_string(kMaxHintPoints)});
    }
    return out;
}
