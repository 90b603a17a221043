#pragma once
// What tests that start the shipped game share now that it opens on its loading scene: the
// consent answer a returning player already gave, and the frame count of the loading bar, so a
// script can count its frames from the first frame of the game scene.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/runtime/Application.h"

namespace hw::test {

/// The loading bar takes 5.5 s and the game scene's build a few frames more: at 60 frames a
/// second the game scene is up well before this.
constexpr int kLoadingFrames = 420;

/// The data folder of a player who answered the consent popup at an earlier start.
inline void GiveConsentBefore(const std::filesystem::path& dataDir, int answer = 1) {
    std::filesystem::create_directories(dataDir);
    std::ofstream(dataDir / "prefs.json") << "{\"IronSource_Consent\":" << answer << "}";
}

/// A headless run of `frames` on the fixed clock with `dataDir`, drawing only a screenshot.
inline ApplicationOptions HeadlessGameOptions(const std::filesystem::path& dataDir, int frames) {
    ApplicationOptions o;
    o.headless = true;
    o.fixedDt = true;
    o.frames = frames;
    o.dataDir = dataDir;
    o.rasterizeEveryFrame = false;
    return o;
}

/// Counts frames from the first one on which the game scene is there.
struct GameSceneFrames {
    int first = -1;
    /// -1 while the loading scene is still on; else frames since the game scene came.
    int Since(int frame, bool gameSceneUp) {
        if (gameSceneUp && first < 0) first = frame;
        return first < 0 ? -1 : frame - first;
    }
};

}  // namespace hw::test
