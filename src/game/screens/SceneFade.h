#pragma once
// Runs `atFullCover` behind the app's scene-change fade (fade-in / fade-out seconds), or at
// once when the scene has no fade, so a button never does nothing for want of the effect.

#include <functional>

void BehindFade(float fadeIn, float fadeOut, std::function<void()> atFullCover);
