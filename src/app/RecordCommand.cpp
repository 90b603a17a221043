#include "app/RecordCommand.h"

#include <iostream>
#include <optional>
#include <vector>

#include "engine/io/TextFile.h"
#include "game/data/records/RecordCodec.h"
#include "game/data/records/RecordJson.h"
#include "game/data/records/SaveLoadSystem.h"

namespace hw::app {
namespace {

std::optional<std::string> ReadWhole(const std::string& path) {
    std::string bytes;
    if (!ReadTextFile(path, bytes)) return std::nullopt;
    return bytes;
}

}  // namespace

int RunRecordDump(const std::string& file, std::ostream& out, std::ostream& err) {
    std::optional<std::string> bytes = ReadWhole(file);
    if (!bytes) {
        err << file << ": cannot read the file\n";
        return 1;
    }
    auto record = DecodeRecord(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    if (!record) {
        err << file << ": " << record.error().message << " at byte " << record.error().offset
            << "\n";
        return 1;
    }
    out << RecordToJson(*record).dump() << "\n";
    return 0;
}

int RunRecordWrite(const std::string& inJson, const std::string& outVp, std::ostream& out,
                   std::ostream& err) {
    (void)out;
    std::optional<std::string> text = ReadWhole(inJson);
    if (!text) {
        err << inJson << ": cannot read the file\n";
        return 1;
    }
    auto record = RecordFromJson(*text);
    if (!record) {
        err << inJson << ": " << record.error().message << "\n";
        return 1;
    }
    std::vector<uint8_t> bytes =
        std::visit([](const auto& r) { return EncodeRecord(r); }, record.value());
    if (!SaveLoadSystem::WriteFileAtomically(outVp, bytes)) {
        err << outVp << ": cannot write the file\n";
        return 1;
    }
    return 0;
}

int RunRecordDump(const std::string& file) {
    return RunRecordDump(file, std::cout, std::cerr);
}

int RunRecordWrite(const std::string& inJson, const std::string& outVp) {
    return RunRecordWrite(inJson, outVp, std::cout, std::cerr);
}

}  // namespace hw::app
