// Decoding + mapping and encoding of a typical save record (a few skin sets bought, a trial and a
// victory-skin progress running). Target: each well under 5 microseconds in a Release build.
// Compare with tests/interop/bench_mono.sh, which times the platform serializer on the same file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>

#include "game/data/records/RecordCodec.h"

namespace {

UserData Typical() {
    UserData data;
    data.currentLevelId = 137;
    data.currentLevelBonusId = 12;
    data.currentCoin = 4820;
    for (int32_t id : {6, 7, 9, 11, 14}) data.UnlockSkinSet(id, false);
    for (int32_t id : {3, 7, 9}) data.boughtSkinSetIds.Add(id);
    data.currentSkinSetId = 7;
    data.trySkinSetData = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{11, 14, 1});
    data.endGameSkinSetData = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{14, 3});
    return data;
}

void BM_DecodeUserData(benchmark::State& state) {
    const std::vector<uint8_t> bytes = EncodeRecord(Typical());
    for (auto _ : state) {
        auto record = DecodeUserData(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeUserData);

void BM_EncodeUserData(benchmark::State& state) {
    const UserData data = Typical();
    for (auto _ : state) {
        auto bytes = EncodeRecord(data);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_EncodeUserData);

}  // namespace

int main(int argc, char** argv) {
    // `bench_records_codec --write-typical FILE.vp` writes the benchmarked record for the Mono
    // comparison instead of benchmarking.
    if (argc == 3 && std::string(argv[1]) == "--write-typical") {
        std::vector<uint8_t> bytes = EncodeRecord(Typical());
        std::ofstream(argv[2], std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
