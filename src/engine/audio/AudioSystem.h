#pragma once
// Connects the audio device to the engine's frame: in the render phase it
// moves positional sources and the listener to their objects, then renders the
// frame's audio for the frame's unscaled time (sound is not slowed or paused by
// the game's time scale). Register it with
//     engine.AddSystem(FramePhase::Render, &audioSystem);
// and remove it before destroying it if the engine lives on.
//
// One system at a time is "current": AudioSource components play on its
// device. Main thread only.

#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/System.h"

namespace hw {

class AudioSource;
class AudioListener;

class AudioSystem final : public System {
  public:
    explicit AudioSystem(const AudioDeviceOptions& options = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Current() { return current_; }
    static AudioDevice* CurrentDevice() { return current_ ? &current_->device_ : nullptr; }

    AudioDevice& device() { return device_; }
    void Run(Engine& engine) override;

  private:
    friend class AudioSource;
    friend class AudioListener;
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    void ListenerEnabled(AudioListener* listener);
    void ListenerDisabled(AudioListener* listener);

    static inline AudioSystem* current_ = nullptr;

    AudioDevice device_;
    std::vector<AudioSource*> sources_;      // enabled source components
    std::vector<AudioListener*> listeners_;  // enabled listeners, first one is used
};

}  // namespace hw
