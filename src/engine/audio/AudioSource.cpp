/*
 * Ties a voice to a component's lifecycle: enabling registers the component with the current
 * system, and disabling stops the voice and unregisters it. Play requests pass through CanStart,
 * so an inactive component starts nothing. The system calls SyncPosition before it renders a
 * frame, to hand the object's position to the voice.
 */
#include "engine/audio/AudioSource.h"

#include <spdlog/spdlog.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace hw {

AudioSource::AudioSource() : voice_(std::make_unique<AudioVoice>(AudioSystem::CurrentDevice())) {}

AudioSource::AudioSource(const AudioSource& other)
    : ComponentT<AudioSource>(other),
      voice_(std::make_unique<AudioVoice>(AudioSystem::CurrentDevice())) {
    voice_->CopySettingsFrom(*other.voice_);
}

AudioSource::~AudioSource() {
    // Keeps the system from holding a dangling pointer if OnDisable did not run.
    if (AudioSystem* system = AudioSystem::Current()) system->Unregister(this);
}

void AudioSource::OnEnable() {
    AudioDevice* device = AudioSystem::CurrentDevice();
    // A voice whose device has closed was detached, so it also differs from a new device here and
    // is rebuilt. Only settings carry over, not playback.
    if (voice_->device() != device) {
        // Created before the system existed (or under another one): move to its
        // device.
        auto voice = std::make_unique<AudioVoice>(device);
        voice->CopySettingsFrom(*voice_);
        voice_ = std::move(voice);
    }
    if (AudioSystem* system = AudioSystem::Current()) system->Register(this);
}

void AudioSource::OnDisable() {
    voice_->Stop();
    if (AudioSystem* system = AudioSystem::Current()) system->Unregister(this);
}

void AudioSource::OnDestroy() {
    voice_->Stop();
}

bool AudioSource::CanStart() const {
    if (isActiveAndEnabled()) return true;
    spdlog::warn("audio: '{}' cannot play: its audio source is disabled or inactive",
                 gameObject().name());
    return false;
}

void AudioSource::Play() {
    if (CanStart()) voice_->Play();
}

void AudioSource::PlayDelayed(float seconds) {
    if (CanStart()) voice_->PlayDelayed(seconds);
}

void AudioSource::SyncPosition() {
    if (voice_->spatialBlend() > 0.0f) voice_->SetPosition(transform().position());
}

}  // namespace hw
