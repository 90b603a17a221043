/*
 * Stores each tunable as an integer preference; the accessors go through Read and Write, which
 * hold the null check on the preference store.
 */
#include "game/ads/GameConfig.h"

#include "engine/prefs/Preferences.h"
#include "game/toolkit/Services.h"

namespace VOLQ {

namespace {

// The fallback also covers a missing store: without one, LevelShowInterAd() gives 2 and
// IntersDelay() gives 39.
int Read(std::string_view key, int fallback) {
    return Services::prefs != nullptr ? Services::prefs->GetInt(key, fallback) : fallback;
}

void Write(std::string_view key, int value) {
    if (Services::prefs != nullptr) Services::prefs->SetInt(key, value);
}

}  // namespace

int GameConfig::LevelShowInterAd() {
    return Read(levelShowInterKey, 2);
}
void GameConfig::SetLevelShowInterAd(int value) {
    Write(levelShowInterKey, value);
}
int GameConfig::IntersDelay() {
    return Read(interDelayKey, 39);
}
void GameConfig::SetIntersDelay(int value) {
    Write(interDelayKey, value);
}
int GameConfig::AOADelay() {
    return Read(aoaDelayKey, 1);
}
void GameConfig::SetAOADelay(int value) {
    Write(aoaDelayKey, value);
}

}  // namespace VOLQ
