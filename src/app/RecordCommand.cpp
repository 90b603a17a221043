#include "app/RecordCommand.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <vector>

#include "engine/io/FolderLock.h"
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
    // A running game owns its data folder: a record written under it would be overwritten by
    // its next save, or overwrite the progress it just saved. The lock is held while writing,
    // so a game cannot start on the folder meanwhile either. A folder that never was a data
    // folder has no lock file and none is made.
    const std::filesystem::path outFolder =
        std::filesystem::path(outVp).has_parent_path() ? std::filesystem::path(outVp).parent_path()
                                                       : std::filesystem::path(".");
    hw::FolderLock lock = hw::FolderLock::AcquireIfPresent(outFolder);
    if (lock.outcome() == hw::FolderLock::Outcome::InUse) {
        err << outVp << ": the folder is the data folder of a running game; close the game "
                        "first\n";
        return 1;
    }
    if (lock.outcome() == hw::FolderLock::Outcome::Failed) {
        err << outVp << ": " << lock.message() << "\n";
        return 1;
    }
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
