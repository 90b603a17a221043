/*
 * Runs audio once per frame and tracks the enabled sources and listeners. Run sets the listener
 * and source positions first and renders last, so the frame's samples are mixed with that frame's
 * positions.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace hw {

AudioSystem::AudioSystem(const AudioDeviceOptions& options) : device_(options) {
    current_ = this;
}

AudioSystem::~AudioSystem() {
    // A newer system may have become current in the meantime and must stay so.
    if (current_ == this) current_ = nullptr;
}

void AudioSystem::Run(Engine& engine) {
    if (!listeners_.empty())
        device_.SetListenerPosition(listeners_.front()->transform().position());
    for (AudioSource* source : sources_) source->SyncPosition();
    device_.Render(engine.clock().unscaledDeltaTime());
}

void AudioSystem::Register(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void AudioSystem::ListenerEnabled(AudioListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
    device_.SetListenerGain(1.0f);
}

void AudioSystem::ListenerDisabled(AudioListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
    // With two listeners enabled, disabling the first leaves the gain alone and the second is used
    // from the next Run.
    if (listeners_.empty()) device_.SetListenerGain(0.0f);
}

}  // namespace hw
