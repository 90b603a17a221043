/*
 * Reads OpenAL's error flag, words it for the log, and uploads float samples in a format the
 * context supports. Callers clear the flag, make a call and then check it, so an earlier error is
 * not blamed on that call.
 */
#include "engine/audio/AlCheck.h"

#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include <spdlog/spdlog.h>

static_assert(std::is_same_v<hw::AlId, ALuint>, "AlId must be OpenAL's object name type");

namespace hw::al {

namespace {

const char* ErrorText(ALenum error) {
    switch (error) {
        case AL_INVALID_NAME:
            return "invalid name";
        case AL_INVALID_ENUM:
            return "invalid enum";
        case AL_INVALID_VALUE:
            return "invalid value";
        case AL_INVALID_OPERATION:
            return "invalid operation";
        case AL_OUT_OF_MEMORY:
            return "out of memory";
        default:
            return "unknown error";
    }
}

}  // namespace

bool Check(const char* what) {
    if (alcGetCurrentContext() == nullptr) return true;
    ALenum error = alGetError();
    if (error == AL_NO_ERROR) return true;
    spdlog::warn("audio: {} failed: {} (0x{:x})", what, ErrorText(error), error);
    return false;
}

void ClearError() {
    if (alcGetCurrentContext() != nullptr) alGetError();
}

void BufferSamples(AlId buffer, int channels, int frequency, const float* samples, size_t count) {
    if (alIsExtensionPresent("AL_EXT_FLOAT32")) {
        ALenum format = channels == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32;
        // The size is in bytes and count covers both channels: 100 stereo frames are 200 values,
        // or 800 bytes.
        alBufferData(buffer, format, samples, ALsizei(count * sizeof(float)), frequency);
        return;
    }
    std::vector<int16_t> pcm(count);
    // Clamping comes before the conversion because larger values do not fit 16 bits: 2.0 becomes
    // 32767 instead of 65534.
    for (size_t i = 0; i < count; ++i)
        pcm[i] = int16_t(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    ALenum format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // alBufferData copies the samples, so pcm can be freed on return.
    alBufferData(buffer, format, pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)), frequency);
}

}  // namespace hw::al
