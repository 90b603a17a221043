#pragma once
// Entering pet mode, as the home screen's pet-mode button and the pet-mode popup both do: the
// mode switches at once (the try-skin widget goes away with it), and behind the half-second
// cover fade the home screen goes and the current pet-mode level starts. `alsoAtCover` runs
// first at full cover (the popup hides itself there).

#include <functional>

void EnterPetMode(std::function<void()> alsoAtCover = nullptr);

/// The player's normal level has reached the one that unlocks pet mode.
bool PetModeUnlocked();

/// Whether the pet-mode button lets the player in now: from the unlocking level on, or at any
/// level while the ad bridge records videos for the store.
bool PetModeOpenToPlayer();
