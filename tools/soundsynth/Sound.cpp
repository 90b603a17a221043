#include "Sound.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "Dsp.h"
#include "engine/io/TextFile.h"

namespace soundsynth {
namespace {

// Ogg's page checksum: CRC-32, polynomial 0x04C11DB7, not reflected, zero start.
uint32_t OggCrc(const unsigned char* data, size_t size) {
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= uint32_t(data[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
    }
    return crc;
}

// libsndfile gives each Ogg stream a random serial number, so two runs of the
// tool would write different bytes for the same samples. Every page gets a
// fixed serial (the file holds one stream) and its checksum is recomputed.
bool FixOggSerial(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    if (!hw::ReadTextFile(path, bytes)) return false;
    constexpr uint32_t kSerial = 0x48574844;
    size_t at = 0;
    while (at < bytes.size()) {
        constexpr size_t kHeader = 27;
        if (bytes.size() - at < kHeader || std::memcmp(&bytes[at], "OggS", 4) != 0) return false;
        const size_t segments = bytes[at + 26];
        if (bytes.size() - at < kHeader + segments) return false;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += bytes[at + kHeader + i];
        const size_t pageSize = kHeader + segments + body;
        if (bytes.size() - at < pageSize) return false;
        for (int i = 0; i < 4; ++i) {
            bytes[at + 14 + size_t(i)] = (unsigned char)(kSerial >> (8 * i));
            bytes[at + 22 + size_t(i)] = 0;
        }
        const uint32_t crc = OggCrc(&bytes[at], pageSize);
        for (int i = 0; i < 4; ++i) bytes[at + 22 + size_t(i)] = (unsigned char)(crc >> (8 * i));
        at += pageSize;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return out.good();
}

}  // namespace

bool WriteOgg(const std::filesystem::path& dir, const Sound& sound, std::string* error,
              double quality) {
    const std::filesystem::path target = dir / (sound.name + ".ogg");
    const std::filesystem::path temp = dir / (sound.name + ".ogg.part");
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = sound.channels;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(temp.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        *error = temp.string() + ": " + sf_strerror(nullptr);
        return false;
    }
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    const sf_count_t frames = sf_count_t(sound.samples.size()) / sound.channels;
    // Small blocks: the Vorbis encoder sizes its analysis buffer by the block
    // handed to it, and one block of minutes of audio overruns it.
    constexpr sf_count_t kBlock = 4096;
    sf_count_t written = 0;
    while (written < frames) {
        const sf_count_t n = std::min(kBlock, frames - written);
        const sf_count_t done =
            sf_writef_float(file, sound.samples.data() + written * sound.channels, n);
        written += done;
        if (done != n) break;
    }
    const int closed = sf_close(file);
    if (written != frames || closed != 0) {
        *error = temp.string() + ": short write";
        std::filesystem::remove(temp);
        return false;
    }
    if (!FixOggSerial(temp)) {
        *error = temp.string() + ": cannot rewrite the Ogg pages";
        std::filesystem::remove(temp);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        *error = target.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace soundsynth
