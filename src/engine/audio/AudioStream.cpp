/*
 * Reads a sound file in pieces through libsndfile, as interleaved floats. Open checks that the
 * file still has the expected channels and rate before it hands out a stream, which owns the file
 * handle; Seek and Read then keep position_ in step with the file.
 */
#include "engine/audio/AudioStream.h"

#include <sndfile.h>
#include <spdlog/spdlog.h>

#include "engine/io/TextFile.h"

namespace hw {

std::unique_ptr<AudioStream> AudioStream::Open(const std::string& path, int channels,
                                               int frequency) {
    SF_INFO info{};
    std::string why;
    const int fd = OpenRegularFile(path, why);
    if (fd < 0) {
        spdlog::warn("audio: cannot stream '{}': {}; silent", path, why);
        return nullptr;
    }
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
    if (file == nullptr) {
        spdlog::warn("audio: cannot stream '{}': {}; silent", path, sf_strerror(nullptr));
        return nullptr;
    }
    if (info.channels != channels || info.samplerate != frequency) {
        spdlog::warn("audio: '{}' changed since it was opened; silent", path);
        sf_close(file);
        return nullptr;
    }
    return std::unique_ptr<AudioStream>(new AudioStream(file, path, channels));
}

AudioStream::AudioStream(SNDFILE* file, std::string path, int channels)
    : file_(file), path_(std::move(path)), channels_(channels) {}

AudioStream::~AudioStream() {
    sf_close(file_);
}

bool AudioStream::Seek(int64_t frame) {
    if (sf_seek(file_, sf_count_t(frame), SEEK_SET) < 0) return false;
    // Updated only on success, so a failed seek leaves the reported position alone.
    position_ = frame;
    return true;
}

// One call can wrap past the end. With a 1000-frame file at frame 900, asking for 300 with loop
// reads 100, seeks to 0 and reads 200 more, leaving position_ at 200.
int64_t AudioStream::Read(float* out, int64_t frames, bool loop) {
    int64_t done = 0;
    bool restarted = false;  // nothing read since starting over: the file is empty, stop
    while (done < frames) {
        sf_count_t got = sf_readf_float(file_, out + done * channels_, sf_count_t(frames - done));
        if (got < 0 || sf_error(file_) != SF_ERR_NO_ERROR) {
            spdlog::warn("audio: cannot stream '{}': {}", path_, sf_strerror(file_));
            break;
        }
        done += got;
        position_ += got;
        if (got > 0) {
            restarted = false;
            continue;
        }
        if (!loop || restarted || !Seek(0)) break;  // the end of the file
        restarted = true;
    }
    return done;
}

}  // namespace hw
