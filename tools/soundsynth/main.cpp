// soundsynth OUTDIR: writes every game sound as OUTDIR/<name>.ogg.
//
// Runs as a build step. The three music tracks (most of the work: synthesis
// and Vorbis encoding of minutes of stereo) render on their own threads while
// the effects render on this one.

#include <cstdio>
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

void Write(const std::filesystem::path& dir, const soundsynth::Sound& sound, Result& result) {
    std::string error;
    if (!soundsynth::WriteOgg(dir, sound, &error)) {
        result.ok = false;
        result.error += error + "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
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
            [&dir, &results, i] { Write(dir, soundsynth::MakeMusic(i), results[size_t(i)]); });
    }
    for (const soundsynth::Sound& sound : soundsynth::MakeEffects()) {
        Write(dir, sound, results.back());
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
