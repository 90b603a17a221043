#include "engine/audio/WavWriter.h"

#include <sndfile.h>
#include <spdlog/spdlog.h>

namespace hw {

WavWriter::WavWriter(const std::string& path, int sampleRate, int channels)
    : path_(path), channels_(channels) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    file_ = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file_ == nullptr) {
        spdlog::error("audio: cannot write '{}': {}", path, sf_strerror(nullptr));
        return;
    }
    // Float input beyond -1..1 would wrap around in 16-bit; clip it instead.
    sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    sf_command(file_, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
}

WavWriter::~WavWriter() {
    Close();
}

void WavWriter::Write(std::span<const float> samples) {
    if (file_ == nullptr || failed_) return;
    sf_count_t frames = sf_count_t(samples.size() / size_t(channels_));
    if (frames == 0) return;
    sf_count_t written = sf_writef_float(file_, samples.data(), frames);
    frames_ += written;
    if (written != frames) {
        // One line, not one per frame: a full disk would otherwise flood the log.
        spdlog::error("audio: writing '{}' failed: {}", path_, sf_strerror(file_));
        failed_ = true;
    }
}

void WavWriter::Close() {
    if (file_ == nullptr) return;
    if (sf_close(file_) != 0) spdlog::error("audio: closing '{}' failed", path_);
    file_ = nullptr;
}

}  // namespace hw
