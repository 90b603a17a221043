// libFuzzer target: the stream decoder and the record mapping on arbitrary bytes. Besides "no
// crash, no undefined behaviour, bounded memory", every accepted record must survive our own
// encode/decode round trip unchanged.
#include <cstdint>
#include <cstdlib>
#include <variant>

#include "game/data/nrbf/NrbfReader.h"
#include "game/data/records/RecordCodec.h"
#include "game/data/records/RecordJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The general decoder, without any knowledge of the game's classes.
    (void)nrbf::Decode(data, size);

    auto record = DecodeRecord(data, size);
    if (!record.ok()) return 0;
    (void)RecordToJson(*record).dump();
    std::vector<uint8_t> bytes = std::visit([](const auto& r) { return EncodeRecord(r); }, *record);
    auto again = DecodeRecord(bytes.data(), bytes.size());
    if (!again.ok()) std::abort();
    bool same = std::visit(
        [&](const auto& first) {
            using T = std::decay_t<decltype(first)>;
            const T* second = std::get_if<T>(&*again);
            return second && first.SameValues(*second);
        },
        *record);
    if (!same) std::abort();
    return 0;
}
