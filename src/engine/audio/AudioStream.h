#pragma once
// Sequential decoding of a long sound file (music) in chunks, so a voice can play it from a
// few queued buffers instead of decoding the whole file before its first sample.

#include <cstdint>
#include <memory>
#include <string>

typedef struct sf_private_tag SNDFILE;

namespace hw {

class AudioStream {
  public:
    /// Opens `path` for reading; null (logged) when it cannot be decoded or no longer has the
    /// channel count and rate it had when the clip was opened.
    static std::unique_ptr<AudioStream> Open(const std::string& path, int channels, int frequency);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    /// Moves to sample frame `frame` of the file; false when the file cannot seek there.
    bool Seek(int64_t frame);
    /// Decodes up to `frames` frames (interleaved) into `out`; with `loop` the file starts over
    /// at its end, so only a read error returns fewer. Returns the frames written.
    int64_t Read(float* out, int64_t frames, bool loop);
    /// The file frame the next Read starts at.
    int64_t position() const { return position_; }
    int channels() const { return channels_; }

  private:
    AudioStream(SNDFILE* file, std::string path, int channels);
    SNDFILE* file_;
    std::string path_;
    int channels_;
    int64_t position_ = 0;
};

}  // namespace hw
