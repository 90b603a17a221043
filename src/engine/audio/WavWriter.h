#pragma once
// Streams interleaved float samples into a 16-bit PCM WAV file. The header is
// kept up to date after every write, so the file stays readable even if the
// process ends without closing it.

#include <cstdint>
#include <span>
#include <string>

struct sf_private_tag;

namespace hw {

class WavWriter {
  public:
    /// Opens (truncates) `path`; on failure logs one line and IsOpen() is false.
    WavWriter(const std::string& path, int sampleRate, int channels);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    /// Appends whole frames (samples.size() / channels); values are clipped to -1..1.
    void Write(std::span<const float> samples);
    void Close();
    int64_t Frames() const { return frames_; }

  private:
    std::string path_;
    int channels_;
    sf_private_tag* file_ = nullptr;
    int64_t frames_ = 0;
    bool failed_ = false;
};

}  // namespace hw
