#include "engine/audio/AudioClip.h"

#include <AL/alext.h>
#include <sndfile.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/audio/AlCheck.h"
#include "engine/audio/AudioDevice.h"
#include "engine/io/TextFile.h"

namespace hw {

namespace {

// Decoding reads fixed-size chunks until the end of the stream instead of
// trusting the frame count of the header, so a damaged header cannot make us
// reserve an absurd amount of memory.
constexpr sf_count_t kReadChunkFrames = 4096;

}  // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> data)
    : name_(std::move(name)), frequency_(frequency), channels_(channels), data_(std::move(data)) {
    samples_ = channels_ > 0 ? int64_t(data_.size()) / channels_ : 0;
}

AudioClip::~AudioClip() {
    // A buffer of a device that has been closed went away with it.
    if (buffer_ != 0 && bufferDevice_ == AudioDevice::CurrentSerial()) {
        al::ClearError();
        alDeleteBuffers(1, &buffer_);
        al::Check("alDeleteBuffers");
    }
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name) {
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), 44100, 1, {}));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int frequency, int channels,
                                                  std::vector<float> interleaved) {
    if (frequency <= 0 || (channels != 1 && channels != 2) ||
        interleaved.size() % size_t(channels) != 0) {
        spdlog::warn("audio: clip '{}': invalid samples ({} Hz, {} channels, {} values); silent",
                     name, frequency, channels, interleaved.size());
        return Silent(std::move(name));
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), frequency, channels, std::move(interleaved)));
}

namespace {

// Opens `path` and checks what the header promises; null (logged) when it is not a sound we
// play.
SNDFILE* OpenSound(const std::string& path, SF_INFO& info) {
    info = SF_INFO{};
    // Opened through the common reader's checks: a FIFO or device named as a sound would
    // otherwise block or never end.
    std::string why;
    const int fd = OpenRegularFile(path, why);
    if (fd < 0) {
        spdlog::warn("audio: cannot open '{}': {}; using a silent clip", path, why);
        return nullptr;
    }
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
    if (file == nullptr) {
        spdlog::warn("audio: cannot decode '{}': {}; using a silent clip", path,
                     sf_strerror(nullptr));
        return nullptr;
    }
    if ((info.channels != 1 && info.channels != 2) || info.samplerate <= 0) {
        spdlog::warn(
            "audio: '{}' has {} channels at {} Hz (mono or stereo expected); using a "
            "silent clip",
            path, info.channels, info.samplerate);
        sf_close(file);
        return nullptr;
    }
    return file;
}

// Reads every sample of an open file and closes it; false (logged) when decoding failed.
bool ReadAll(SNDFILE* file, const SF_INFO& info, const std::string& path,
             std::vector<float>& data) {
    std::vector<float> chunk(size_t(kReadChunkFrames) * size_t(info.channels));
    // The header's count is only a hint, capped so a damaged one cannot reserve much.
    constexpr sf_count_t kMaxReserve = sf_count_t(1) << 23;
    if (info.frames > 0) data.reserve(size_t(std::min(info.frames * info.channels, kMaxReserve)));
    for (;;) {
        sf_count_t got = sf_readf_float(file, chunk.data(), kReadChunkFrames);
        if (got <= 0) break;
        data.insert(data.end(), chunk.begin(), chunk.begin() + got * info.channels);
    }
    bool failed = sf_error(file) != SF_ERR_NO_ERROR;
    std::string error = failed ? sf_strerror(file) : "";
    sf_close(file);
    if (failed) {
        spdlog::warn("audio: cannot decode '{}': {}; using a silent clip", path, error);
        data.clear();
    }
    return !failed;
}

// Files above this size are streamed by Open (a few seconds of compressed sound).
constexpr std::uintmax_t kStreamedBytes = 256 * 1024;

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    SF_INFO info;
    SNDFILE* file = OpenSound(path, info);
    if (file == nullptr) return Silent(path);
    std::vector<float> data;
    if (!ReadAll(file, info, path, data)) return Silent(path);
    return std::shared_ptr<AudioClip>(
        new AudioClip(path, info.samplerate, info.channels, std::move(data)));
}

std::shared_ptr<AudioClip> AudioClip::Open(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
    if (ec || bytes <= kStreamedBytes) return Load(path);
    SF_INFO info;
    SNDFILE* file = OpenSound(path, info);
    if (file == nullptr) return Silent(path);
    sf_close(file);
    if (info.frames <= 0) {
        spdlog::warn("audio: '{}' holds no samples; using a silent clip", path);
        return Silent(path);
    }
    auto clip = std::shared_ptr<AudioClip>(new AudioClip(path, info.samplerate, info.channels, {}));
    clip->streamPath_ = path;
    clip->samples_ = info.frames;
    clip->decoded_ = false;
    return clip;
}

void AudioClip::DecodeAll() const {
    if (decoded_) return;
    decoded_ = true;
    SF_INFO info;
    SNDFILE* file = OpenSound(streamPath_, info);
    if (file != nullptr && (info.channels != channels_ || info.samplerate != frequency_)) {
        spdlog::warn("audio: '{}' changed since it was opened; no samples", streamPath_);
        sf_close(file);
        file = nullptr;
    }
    if (file != nullptr) ReadAll(file, info, streamPath_, data_);
}

ALuint AudioClip::Buffer() {
    if (IsStreamed()) return 0;  // played through an AudioStream
    uint64_t device = AudioDevice::CurrentSerial();
    if (IsSilent() || device == 0) return 0;
    // One attempt per device: a failed upload stays silent instead of logging on every play.
    if (bufferDevice_ == device) return buffer_;
    buffer_ = 0;
    bufferDevice_ = device;
    if (data_.size() * sizeof(float) > size_t(std::numeric_limits<ALsizei>::max())) {
        spdlog::warn("audio: clip '{}' is too long for one buffer; silent", name_);
        return 0;
    }

    al::ClearError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (!al::Check("alGenBuffers")) return 0;

    al::BufferSamples(buffer, channels_, frequency_, data_.data(), data_.size());
    if (!al::Check("alBufferData")) {
        spdlog::warn("audio: clip '{}' could not be uploaded; silent", name_);
        alDeleteBuffers(1, &buffer);
        al::Check("alDeleteBuffers");
        return 0;
    }
    buffer_ = buffer;
    return buffer_;
}

}  // namespace hw
