// soundsynth OUTDIR [--quality Q]: writes every game sound as OUTDIR/<name>.ogg, encoded at
// quality Q (0..1, default 0.5).
//
// Runs as a build step. The three music tracks (most of the work: synthesis
// and Vorbis encoding of minutes of stereo) render on their own threads while
// the effects render on this one.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "Effects.h"
#include "Music.h"
#include "Sound.h"

namespace {

struct Result {
    bool ok = true;
    std::string error;
};

void Write(const std::filesystem::path& dir, const soundsynth::Sound& sound, double quality,
           Result& result) {
    std::string error;
    if (!soundsynth::WriteOgg(dir, sound, &error, quality)) {
        result.ok = false;
        result.error += error + "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    double quality = soundsynth::kDefaultQuality;
    if (argc == 4 && std::string(argv[2]) == "--quality") {
        char* end = nullptr;
        quality = std::strtod(argv[3], &end);
        if (end == argv[3] || *end != '\0' || !(quality >= 0.0 && quality <= 1.0)) {
            std::fprintf(stderr, "soundsynth: --quality: expected a number from 0 to 1, not '%s'\n",
                         argv[3]);
            return 2;
        }
    } else if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR [--quality Q]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "soundsynth: %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }

    std::vector<Result> results(soundsynth::kMusicTracks + 1);
    std::vector<std::thread> workers;
    for (int i = 0; i < soundsynth::kMusicTracks; ++i) {
        workers.emplace_back(
            [&dir, &results, i, quality] {
                Write(dir, soundsynth::MakeMusic(i), quality, results[size_t(i)]);
            });
    }
    for (const soundsynth::Sound& sound : soundsynth::MakeEffects()) {
        Write(dir, sound, quality, results.back());
    }
    for (std::thread& t : workers) t.join();

    int status = 0;
    for (const Result& r : results) {
        if (!r.ok) {
            std::fprintf(stderr, "soundsynth: %s", r.error.c_str());
            status = 1;
        }
    }
    return status;
}
