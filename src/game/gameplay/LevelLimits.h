#pragma once
// The level format's limits (docs/levels.md lists them). A level within them loads in
// milliseconds and plays at full speed; each is many times what any shipped level uses. Any
// document also keeps the loader's own limits (file size, nesting, object count) and the
// collider outlines theirs (points per polygon or edge chain).

#include <string>
#include <vector>

namespace hw {
class GameObject;
}

inline constexpr int kMaxWalkersPerCrowd = 50;
inline constexpr int kMaxWalkersPerLevel = 200;
inline constexpr int kMaxHintPoints = 100;
inline constexpr int kMaxLevelObjects = 1000;

struct LevelLimitProblem {
    std::string object;
    std::string field;
    std::string what;
};

/// One entry per limit the loaded level `root` goes over; empty when it keeps to all of them.
std::vector<LevelLimitProblem> CheckLevelLimits(const hw::GameObject& root);
