#pragma once
// The web build's audio decoder: the few libsndfile calls the engine's clips and streams make,
// answered by stb_vorbis. The game ships only Ogg Vorbis, and stb_vorbis reads it alone, where
// libsndfile would need the whole Ogg, Vorbis, FLAC and Opus chain built for the browser just to
// open an Ogg file. Anything that is not Ogg Vorbis fails to open, as a bad file does.

#include <cstdint>
#include <cstdio>

typedef int64_t sf_count_t;

struct SF_INFO {
    sf_count_t frames;
    int samplerate;
    int channels;
    int format;
    int sections;
    int seekable;
};

struct sf_private_tag;
typedef struct sf_private_tag SNDFILE;

enum { SFM_READ = 0x10, SFM_WRITE = 0x20 };
enum { SF_FALSE = 0, SF_TRUE = 1 };
enum { SF_ERR_NO_ERROR = 0, SF_ERR_UNRECOGNISED_FORMAT = 1, SF_ERR_SYSTEM = 2,
       SF_ERR_MALFORMED_FILE = 3 };
enum { SF_FORMAT_WAV = 0x010000, SF_FORMAT_OGG = 0x200000, SF_FORMAT_PCM_16 = 0x0002,
       SF_FORMAT_VORBIS = 0x0060 };
enum { SFC_SET_CLIPPING = 0x10C0, SFC_SET_UPDATE_HEADER_AUTO = 0x1061 };

/// Reads the whole file behind `fd` (closed when `closeDesc`), then decodes from memory.
SNDFILE* sf_open_fd(int fd, int mode, SF_INFO* info, int closeDesc);
sf_count_t sf_seek(SNDFILE* file, sf_count_t frames, int whence);
sf_count_t sf_readf_float(SNDFILE* file, float* out, sf_count_t frames);
int sf_error(SNDFILE* file);
/// The last error of `file`, or of the last failed open when null.
const char* sf_strerror(SNDFILE* file);
int sf_close(SNDFILE* file);

// Writing (the headless runs' sound capture) is not part of the browser build: it always fails.
SNDFILE* sf_open(const char* path, int mode, SF_INFO* info);
sf_count_t sf_writef_float(SNDFILE* file, const float* in, sf_count_t frames);
int sf_command(SNDFILE* file, int command, void* data, int size);
