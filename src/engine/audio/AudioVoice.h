#pragma once
// One playing voice: a clip with volume, pitch, loop, play position, delayed
// start and 2D/positional output. The settings live here; an OpenAL source is
// borrowed from the device's pool only while the voice plays or is paused.
//
// Timing follows the device's audio clock, which the engine advances once per
// frame with AudioDevice::Render: a delayed start begins at its exact sample
// on that clock, and a non-looping clip that ran out reads as stopped after
// the Render that reached its end. With no OpenAL source available (null
// device, or every hardware source busy) the voice plays silently: its state
// and position still advance with the clock, so game logic behaves the same.
//
// Output: spatialBlend 0 is plain 2D (listener-relative at the origin, no
// distance attenuation). Any spatialBlend above 0 is fully positional: the
// voice sits at `position`, gain falls linearly from 1 at the listener to 0 at
// maxDistance (no attenuation when maxDistance <= 0); only mono clips are
// panned, stereo clips keep their channels.
//
// A streamed clip (AudioClip::IsStreamed) plays from a few chunk buffers queued on the
// source, decoded from its file as they are needed; AfterRender refills the ones played, and
// looping starts the file over inside the stream (the source itself never loops).
//
// Main thread only. A voice without a device (none given, or its device
// closed first) keeps its settings but never plays.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/audio/AlId.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStream.h"
#include "engine/core/Math.h"

namespace hw {

class AudioDevice;

class AudioVoice {
  public:
    explicit AudioVoice(AudioDevice* device);
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    /// Copies the settings (clip, volume, pitch, loop, mute, spatial blend, max
    /// distance, position) but not the playing state, as a copied template does.
    void CopySettingsFrom(const AudioVoice& other);

    /// Changing the clip stops the voice and rewinds to 0.
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }

    void SetVolume(float volume);  // clamped to 0..1
    float volume() const { return volume_; }
    void SetPitch(float pitch);  // playback speed factor, clamped to >= 0
    float pitch() const { return pitch_; }
    void SetLoop(bool loop);
    bool loop() const { return loop_; }
    void SetMute(bool mute);
    bool mute() const { return mute_; }
    void SetSpatialBlend(float blend);  // clamped to 0..1
    float spatialBlend() const { return spatialBlend_; }
    void SetMaxDistance(float distance);  // world units
    float maxDistance() const { return maxDistance_; }
    void SetPosition(Vec3 position);
    Vec3 position() const { return position_; }

    /// Play position in seconds of the clip. Setting it seeks (clamped into the
    /// clip); while stopped it is where the next Play starts. Reads 0 after Stop
    /// and after a non-looping clip ended.
    float time() const;
    void SetTime(float seconds);

    /// Starts at `time` now; restarts from 0 when already playing or paused.
    /// With no clip or a silent clip nothing starts.
    void Play();
    /// Starts `seconds` later on the audio clock (Play when <= 0). The voice
    /// counts as playing while it waits, so a pool does not hand it out again.
    void PlayDelayed(float seconds);
    /// Holds the position (or the remaining delay of a delayed start).
    void Pause();
    void UnPause();
    /// Stops and rewinds to 0; cancels a delayed start.
    void Stop();

    /// True while playing or waiting for a delayed start; false when paused or stopped.
    bool isPlaying() const { return state_ == State::Playing || state_ == State::Scheduled; }
    bool IsPaused() const { return state_ == State::Paused; }
    /// True while the voice has an OpenAL source (false when playing silently).
    bool HasAlSource() const { return alSource_ != 0; }
    AudioDevice* device() const { return device_; }

  private:
    friend class AudioDevice;
    enum class State { Stopped, Scheduled, Playing, Paused };

    // Called by the device during Render.
    void StartNow();                  // a due delayed start
    void AfterRender(int64_t clock);  // state of ended clips, silent-voice clock
    void Detach();                    // the device is closing

    bool CanPlay() const;
    void Begin(float fromSeconds);
    // Streaming: open the file at `frame` and queue the first chunks; refill played chunks;
    // the clip position the source is at.
    bool StartStream(int64_t frame);
    bool QueueChunk(AlId buffer);
    void PumpStream();
    void EndStream();
    int64_t StreamPosition() const;
    void EndPlayback();
    void ApplyGain();
    void ApplySpatial();
    void ApplyAll();
    float ClampTime(float seconds) const;
    int SampleRate() const;

    AudioDevice* device_;
    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    float spatialBlend_ = 0.0f;
    float maxDistance_ = 500.0f;
    Vec3 position_{};

    State state_ = State::Stopped;
    AlId alSource_ = 0;
    float startTime_ = 0;        // position to start from / seek target while stopped
    int64_t startAtSample_ = 0;  // delayed start, on the device clock
    int64_t pausedDelay_ = -1;   // remaining delay (samples) of a paused delayed start
    // Silent playback (no OpenAL source): position and the clock it was taken at.
    float silentTime_ = 0;
    int64_t silentClock_ = 0;

    // Streaming state, while a streamed clip plays on an OpenAL source.
    struct Chunk {
        AlId buffer;
        int64_t start;   // clip frame of its first sample
        int64_t frames;  // sample frames in it
    };
    std::unique_ptr<AudioStream> stream_;
    std::vector<AlId> streamBuffers_;
    std::deque<Chunk> queued_;  // in play order
    std::vector<float> chunkScratch_;
    bool streamEnded_ = false;  // the file ran out and the voice does not loop
};

}  // namespace hw
