#pragma once
// The OpenAL sources of one device. They are created on demand and recycled:
// an AudioVoice holds one only while it plays or is paused. Hardware (or the
// implementation) limits how many exist; once that limit is reached Acquire
// returns 0 and the caller plays "virtually" (position and state advance on
// the clock, no sound) until a source is released.

#include <vector>

#include "engine/audio/AlId.h"

namespace hw {

class AudioSourcePool {
  public:
    /// `maxSources` caps the sources we create even if the device would allow more.
    explicit AudioSourcePool(int maxSources) : maxSources_(maxSources) {}
    ~AudioSourcePool() { Clear(); }
    AudioSourcePool(const AudioSourcePool&) = delete;
    AudioSourcePool& operator=(const AudioSourcePool&) = delete;

    /// A stopped source with no buffer, or 0 when none can be had (logged once
    /// per shortage, not per request).
    AlId Acquire();
    /// Stops the source, detaches its buffer and keeps it for the next Acquire.
    void Release(AlId source);
    /// Deletes every source; call while the context is still current.
    void Clear();

    int Created() const { return int(all_.size()); }
    int InUse() const { return int(all_.size() - free_.size()); }

  private:
    int maxSources_;
    std::vector<AlId> all_;
    std::vector<AlId> free_;
    bool shortageLogged_ = false;
};

}  // namespace hw
