#pragma once
// Asks the ad bridge for a rewarded video on behalf of a screen component. `earned` runs only
// once the video was watched to the end, and only while `owner` still exists: the reward comes
// frames later and the bridge outlives the game scene. Without a bridge nothing is granted.

#include <functional>
#include <string>

namespace hw {
class Component;
}

void ShowRewardedFor(const hw::Component& owner, std::function<void()> earned,
                     const std::string& placement);
