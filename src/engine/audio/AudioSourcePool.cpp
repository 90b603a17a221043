/*
 * Lends OpenAL sources to voices and takes them back for reuse. all_ holds the sources created and
 * free_ the subset not lent out, so InUse is their difference. Acquire prefers a free source and
 * generates a new one only below the cap.
 */
#include "engine/audio/AudioSourcePool.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/audio/AlCheck.h"

namespace hw {

ALuint AudioSourcePool::Acquire() {
    if (!free_.empty()) {
        ALuint source = free_.back();
        free_.pop_back();
        return source;
    }
    if (alcGetCurrentContext() == nullptr) return 0;
    ALuint source = 0;
    if (Created() < maxSources_) {
        al::ClearError();
        alGenSources(1, &source);
        if (!al::Check("alGenSources")) source = 0;
    }
    // Reaching the cap and a failed alGenSources both end here. The flag holds back further
    // warnings until a Release.
    if (source == 0) {
        if (!shortageLogged_) {
            spdlog::warn("audio: no free audio source ({} in use); further sounds play silently",
                         InUse());
            shortageLogged_ = true;
        }
        return 0;
    }
    all_.push_back(source);
    return source;
}

void AudioSourcePool::Release(ALuint source) {
    if (source == 0) return;
    if (std::find(all_.begin(), all_.end(), source) == all_.end()) return;
    // A second entry in free_ would let Acquire lend the same source to two voices.
    if (std::find(free_.begin(), free_.end(), source) != free_.end()) return;
    if (alcGetCurrentContext() != nullptr) {
        al::ClearError();
        alSourceStop(source);
        al::Check("alSourceStop");
        // Without its buffer the source no longer pins the clip's buffer.
        alSourcei(source, AL_BUFFER, 0);
        al::Check("alSourcei(AL_BUFFER, 0)");
    }
    free_.push_back(source);
    shortageLogged_ = false;
}

void AudioSourcePool::Clear() {
    if (!all_.empty() && alcGetCurrentContext() != nullptr) {
        al::ClearError();
        for (ALuint source : all_) alSourceStop(source);
        alDeleteSources(ALsizei(all_.size()), all_.data());
        al::Check("alDeleteSources");
    }
    all_.clear();
    free_.clear();
}

}  // namespace hw
