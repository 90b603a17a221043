#pragma once
// The audio source component: an AudioVoice on a GameObject. Positional output
// (spatialBlend > 0) follows the object's world position, taken each frame just
// before the frame's audio is rendered.
//
// Lifecycle: disabling the component or deactivating its object stops the
// sound (a later enable does not resume it); Play on a source that is not
// active and enabled is refused with a warning. Instantiating a copy copies
// the settings, not the playing state.
//
// The voice plays on the device of the current AudioSystem; a source created
// before any system exists picks it up when it is next enabled.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"

namespace hw {

class AudioSource final : public ComponentT<AudioSource> {
  public:
    AudioSource();
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    void SetClip(std::shared_ptr<AudioClip> clip) { voice_->SetClip(std::move(clip)); }
    const std::shared_ptr<AudioClip>& clip() const { return voice_->clip(); }
    void SetVolume(float volume) { voice_->SetVolume(volume); }
    float volume() const { return voice_->volume(); }
    void SetPitch(float pitch) { voice_->SetPitch(pitch); }
    float pitch() const { return voice_->pitch(); }
    void SetLoop(bool loop) { voice_->SetLoop(loop); }
    bool loop() const { return voice_->loop(); }
    void SetMute(bool mute) { voice_->SetMute(mute); }
    bool mute() const { return voice_->mute(); }
    void SetSpatialBlend(float blend) { voice_->SetSpatialBlend(blend); }
    float spatialBlend() const { return voice_->spatialBlend(); }
    void SetMaxDistance(float distance) { voice_->SetMaxDistance(distance); }
    float maxDistance() const { return voice_->maxDistance(); }
    float time() const { return voice_->time(); }
    void SetTime(float seconds) { voice_->SetTime(seconds); }
    bool isPlaying() const { return voice_->isPlaying(); }

    void Play();
    void PlayDelayed(float seconds);
    void Pause() { voice_->Pause(); }
    void UnPause() { voice_->UnPause(); }
    void Stop() { voice_->Stop(); }

    AudioVoice& voice() { return *voice_; }
    const AudioVoice& voice() const { return *voice_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class AudioSystem;
    bool CanStart() const;
    void SyncPosition();

    std::unique_ptr<AudioVoice> voice_;
};

}  // namespace hw
