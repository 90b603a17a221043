#pragma once
// A decoded sound: interleaved float samples (mono or stereo) plus the OpenAL
// buffer they are uploaded to. Clips are shared (std::shared_ptr) between the
// sources that play them, so a clip outlives every source it is attached to.
//
// The samples stay in memory after the upload: the buffer is created lazily in
// the device that is open when the clip is first played, and re-created if
// that device is closed and another one opened (tests open one per case).
// Long files opened with Open are streamed instead (see there).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AlId.h"

namespace hw {

class AudioClip {
  public:
    /// Decodes a WAV or OGG file (any format libsndfile reads) to float samples.
    /// A missing or undecodable file, or one with more than two channels, logs
    /// one line naming the file and yields a silent clip; this never fails.
    static std::shared_ptr<AudioClip> Load(const std::string& path);

    /// The same for a short file; a long one (music) is only opened and its header checked,
    /// and voices stream it from the file in chunks as it plays (AudioStream). A game scene
    /// names every music track while playing one at a time, and decoding a whole track before
    /// its first sample would stall the frame it starts on. Length and sample count of a
    /// streamed clip come from the file's header; Data() decodes it whole on first call (for
    /// tools and tests), a file that turned undecodable since giving no samples, logged once.
    static std::shared_ptr<AudioClip> Open(const std::string& path);

    /// A clip from interleaved samples in -1..1 (sounds synthesized by the game).
    /// `channels` must be 1 or 2 and `frequency` positive; otherwise, or when
    /// the sample count is not a whole number of frames, the clip is silent
    /// and one line is logged.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int frequency, int channels,
                                                  std::vector<float> interleaved);

    /// A clip with no samples: playing it starts nothing and `isPlaying` stays false.
    static std::shared_ptr<AudioClip> Silent(std::string name);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Property-style names, as the game reads them.
    const std::string& name() const { return name_; }
    /// Duration in seconds at the clip's own frequency (0 for a silent clip).
    float length() const { return frequency_ > 0 ? float(samples_) / float(frequency_) : 0.0f; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    /// Sample frames per channel.
    int64_t samples() const { return samples_; }

    bool IsSilent() const { return samples_ == 0; }
    const std::vector<float>& Data() const {
        DecodeAll();
        return data_;
    }
    /// Whether voices play this clip from its file in chunks instead of from one buffer.
    bool IsStreamed() const { return !streamPath_.empty(); }
    const std::string& streamPath() const { return streamPath_; }

    /// The OpenAL buffer in the current device, uploaded on first use; 0 for a
    /// silent or streamed clip, without a device, or when the upload failed (logged).
    AlId Buffer();

  private:
    AudioClip(std::string name, int frequency, int channels, std::vector<float> data);
    /// Decodes a streamed clip's samples whole (once); does nothing for others.
    void DecodeAll() const;

    std::string name_;
    std::string streamPath_;
    int frequency_ = 0;
    int channels_ = 1;
    int64_t samples_ = 0;
    // A streamed clip's samples, decoded by the first Data() call.
    mutable std::vector<float> data_;
    mutable bool decoded_ = true;
    AlId buffer_ = 0;
    uint64_t bufferDevice_ = 0;  // AudioDevice serial the buffer belongs to
};

}  // namespace hw
