#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"

namespace hw {

AudioListener::~AudioListener() {
    // Normally OnDisable already ran; this covers a component freed without it.
    if (AudioSystem* system = AudioSystem::Current()) {
        auto& list = system->listeners_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void AudioListener::OnEnable() {
    if (AudioSystem* system = AudioSystem::Current()) system->ListenerEnabled(this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* system = AudioSystem::Current()) system->ListenerDisabled(this);
}

}  // namespace hw
