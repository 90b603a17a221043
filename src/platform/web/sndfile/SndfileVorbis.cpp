/*
 * Decodes a whole Ogg Vorbis file held in memory behind a handle that owns both the bytes and the
 * decoder. Opening reads the descriptor to its end, starts the decoder on those bytes and fills in
 * the stream's properties; seeking and reading then work on that handle until it is closed. Errors
 * live in two places: on the handle once it is open, and in one shared string for opens that gave
 * no handle.
 */
#include "sndfile.h"

#include <unistd.h>

#include <string>
#include <vector>

#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_STDIO
#include <stb/stb_vorbis.h>

struct sf_private_tag {
    // Must not be resized or freed while the decoder is open, since the decoder keeps pointers
    // into it.
    std::vector<unsigned char> bytes;  // stb_vorbis reads from memory it does not own
    stb_vorbis* vorbis = nullptr;
    int channels = 0;
    int error = SF_ERR_NO_ERROR;
};

namespace {

// Written by each failed open and read by sf_strerror(nullptr), because a failed open leaves no
// handle to carry the reason.
std::string lastOpenError = "no error";

const char* ErrorText(int code) {
    switch (code) {
        case SF_ERR_NO_ERROR: return "no error";
        case SF_ERR_UNRECOGNISED_FORMAT: return "not an Ogg Vorbis file";
        case SF_ERR_SYSTEM: return "the file could not be read or written";
        default: return "the Ogg Vorbis data is damaged";
    }
}

// Appends until read reports 0, the end of the file; a short read just goes round again.
bool ReadAll(int fd, std::vector<unsigned char>& out) {
    unsigned char buffer[64 * 1024];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0) return false;
        if (got == 0) return true;
        out.insert(out.end(), buffer, buffer + got);
    }
}

}  // namespace

SNDFILE* sf_open_fd(int fd, int mode, SF_INFO* info, int closeDesc) {
    auto* file = new sf_private_tag;
    const bool read = mode == SFM_READ && ReadAll(fd, file->bytes);
    // Closed before the result is looked at, so a failed read gives the descriptor up too.
    if (closeDesc) close(fd);
    if (!read) {
        lastOpenError = ErrorText(SF_ERR_SYSTEM);
        delete file;
        return nullptr;
    }
    int err = 0;
    file->vorbis = stb_vorbis_open_memory(file->bytes.data(), int(file->bytes.size()), &err,
                                          nullptr);
    if (file->vorbis == nullptr) {
        lastOpenError = ErrorText(err == VORBIS_ogg_skeleton_not_supported ||
                                          err == VORBIS_missing_capture_pattern
                                      ? SF_ERR_UNRECOGNISED_FORMAT
                                      : SF_ERR_MALFORMED_FILE);
        delete file;
        return nullptr;
    }
    const stb_vorbis_info vi = stb_vorbis_get_info(file->vorbis);
    file->channels = vi.channels;
    *info = SF_INFO{};
    info->frames = stb_vorbis_stream_length_in_samples(file->vorbis);
    info->samplerate = int(vi.sample_rate);
    info->channels = vi.channels;
    info->format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    info->sections = 1;
    info->seekable = 1;
    return file;
}

sf_count_t sf_seek(SNDFILE* file, sf_count_t frames, int whence) {
    if (file == nullptr || whence != SEEK_SET || frames < 0) return -1;
    if (!stb_vorbis_seek(file->vorbis, unsigned(frames))) {
        file->error = SF_ERR_MALFORMED_FILE;
        return -1;
    }
    return frames;
}

sf_count_t sf_readf_float(SNDFILE* file, float* out, sf_count_t frames) {
    if (file == nullptr) return -1;
    sf_count_t done = 0;
    while (done < frames) {
        // Asks for at most 1,048,576 frames a turn, so the float count fits an int: with two
        // channels that is 2,097,152. A request for 3,000,000 frames ends with a turn of 902,848.
        const sf_count_t want = frames - done > (1 << 20) ? (1 << 20) : frames - done;
        const int got = stb_vorbis_get_samples_float_interleaved(
            file->vorbis, file->channels, out + done * file->channels, int(want * file->channels));
        // Nothing more to decode: the caller gets the frames so far, fewer than asked or 0.
        if (got <= 0) break;
        done += got;
    }
    return done;
}

int sf_error(SNDFILE* file) {
    return file == nullptr ? SF_ERR_NO_ERROR : file->error;
}

const char* sf_strerror(SNDFILE* file) {
    return file == nullptr ? lastOpenError.c_str() : ErrorText(file->error);
}

int sf_close(SNDFILE* file) {
    if (file == nullptr) return 0;
    // The decoder goes first, while the handle and the bytes it reads still exist.
    stb_vorbis_close(file->vorbis);
    delete file;
    return 0;
}

SNDFILE* sf_open(const char*, int, SF_INFO*) {
    lastOpenError = "writing sound files is not available in the browser";
    return nullptr;
}

sf_count_t sf_writef_float(SNDFILE*, const float*, sf_count_t) {
    return 0;
}

int sf_command(SNDFILE*, int, void*, int) {
    return 0;
}
