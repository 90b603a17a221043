#pragma once
// A decoded sound: interleaved float samples (mono or stereo) plus the OpenAL
// buffer they are uploaded to. Clips are shared (std::shared_ptr) between the
// sources that play them, so a clip outlives every source it is attached to.
//
// The samples stay in memory after the upload: the buffer is created lazily in
// the device that is open when the clip is first played, and re-created if
// that device is closed and another one opened (tests open one per case).

#include <AL/al.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hw {

class AudioClip {
  public:
    /// Decodes a WAV or OGG file (any format libsndfile reads) to float samples.
    /// A missing or undecodable file, or one with more than two channels, logs
    /// one line naming the file and yields a silent clip; this never fails.
    static std::shared_ptr<AudioClip> Load(const std::string& path);

    /// The same, but a long file (music) is only opened and its header checked here; its
    /// samples are decoded the first time they are needed (played, measured). A game scene
    /// names every music track while playing at most one, and decoding all of them up front
    /// would cost more than the rest of loading. A file whose samples later turn out
    /// undecodable becomes silent then, logged once.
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
    float length() const {
        Decode();
        return frequency_ > 0 ? float(samples_) / float(frequency_) : 0.0f;
    }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    /// Sample frames per channel.
    int64_t samples() const {
        Decode();
        return samples_;
    }

    bool IsSilent() const {
        Decode();
        return samples_ == 0;
    }
    const std::vector<float>& Data() const {
        Decode();
        return data_;
    }
    /// True while the samples of an opened clip are not decoded yet.
    bool IsPending() const { return !pendingPath_.empty(); }

    /// The OpenAL buffer in the current device, uploaded on first use; 0 for a
    /// silent clip, without a device, or when the upload failed (logged).
    ALuint Buffer();

  private:
    AudioClip(std::string name, int frequency, int channels, std::vector<float> data);
    /// Decodes an opened clip's samples (once); does nothing for others.
    void Decode() const;

    std::string name_;
    // Decoding on first use fills these in a const accessor; the clip's observable state is
    // the same before and after.
    mutable std::string pendingPath_;
    mutable int frequency_ = 0;
    mutable int channels_ = 1;
    mutable int64_t samples_ = 0;
    mutable std::vector<float> data_;
    ALuint buffer_ = 0;
    uint64_t bufferDevice_ = 0;  // AudioDevice serial the buffer belongs to
};

}  // namespace hw
