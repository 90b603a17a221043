/*
 * Stores records and texts under keys, and protects stored progress when a record file cannot be
 * used. A save encodes the record, checks its path against the kept set and hands the bytes to the
 * atomic writer. A load reads with retries, then decodes; a file that can never be a record is
 * moved aside, while one that stayed unreadable or could not be moved joins the kept set. Load a
 * key before saving to it, because only Load finds out that the file there must not be written
 * over. Texts share the atomic writer but not the kept set.
 */
#include "game/data/records/SaveLoadSystem.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <thread>

#include <spdlog/spdlog.h>

#include "engine/io/AtomicFile.h"
#include "engine/io/FolderLock.h"
#include "engine/io/TextFile.h"

namespace fs = std::filesystem;

namespace {

// Files this large cannot be one of our records; they are refused before being read.
constexpr uintmax_t kMaxRecordFileBytes = uintmax_t{16} << 20;

// Decodes from `start`, which lets the caller step over the byte order mark. An odd byte left at
// the end is dropped.
std::string Utf16ToUtf8(const std::string& bytes, size_t start, bool bigEndian) {
    std::string out;
    auto unitAt = [&](size_t i) -> uint32_t {
        auto a = static_cast<uint8_t>(bytes[i]), b = static_cast<uint8_t>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    for (size_t i = start; i + 1 < bytes.size(); i += 2) {
        uint32_t cp = unitAt(i);
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < bytes.size()) {
            uint32_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // The units D83D DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written below
                // as the four bytes F0 9F 98 80. The low unit is then skipped on top of the loop's
                // own step.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        // A joined pair is at least 0x10000 by now, so only a surrogate without its partner is
        // replaced, by U+FFFD; the unit after it is decoded on its own.
        if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | cp >> 6);
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | cp >> 12);
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | cp >> 18);
            out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

}  // namespace

SaveLoadSystem::SaveLoadSystem(std::string dataFolder, LocalClock clock, RecordNames names,
                               RecordReading reading)
    : dataFolder_(std::move(dataFolder)),
      clock_(std::move(clock)),
      names_(std::move(names)),
      reading_(std::move(reading)) {
    // Both functions are filled in here, so the rest of the class can call them without a test;
    // calling an empty std::function would throw.
    if (!reading_.wait)
        reading_.wait = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
    if (!reading_.read) reading_.read = ReadRecordFile;
}

std::string SaveLoadSystem::FolderPath(const std::string& folder) const {
    return folder.empty() ? dataFolder_ : dataFolder_ + "/" + folder;
}

std::string SaveLoadSystem::RecordPath(const std::string& key, const std::string& folder) const {
    return FolderPath(folder) + "/" + key + ".vp";
}

std::string SaveLoadSystem::TextPath(const std::string& key, const std::string& folder) const {
    return FolderPath(folder) + "/" + key + ".txt";
}

bool SaveLoadSystem::EnsureFolder(const std::string& folder) const {
    std::error_code ec;
    fs::create_directories(FolderPath(folder), ec);
    // The error code is tested, not the return value, which is also false when the folder already
    // exists.
    if (ec) {
        spdlog::error("cannot create folder {}: {}", FolderPath(folder), ec.message());
        return false;
    }
    return true;
}

bool SaveLoadSystem::HasKey(const std::string& key, const std::string& folder) const {
    std::error_code ec;
    return fs::exists(RecordPath(key, folder), ec);
}

bool SaveLoadSystem::WriteFileAtomically(const std::string& path,
                                         const std::vector<uint8_t>& bytes) {
    hw::AtomicFile::Failure failure;
    // Built from pointer and length, so zero bytes inside a record do not cut it short.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (hw::AtomicFile::Write(path, text, {}, &failure)) return true;
    // One line per failed save; the record on disk is the previous one, whole.
    spdlog::error("cannot write {} ({}); the previous file is kept", path, failure.message);
    return false;
}

bool SaveLoadSystem::SaveBytes(const std::vector<uint8_t>& bytes, const std::string& key,
                               const std::string& folder) {
    const std::string path = RecordPath(key, folder);
    // Checked before the folder is created or anything is written, so a refused save leaves the
    // disk untouched.
    if (kept_.count(path)) {
        // insert().second is true only for a path's first refusal, so repeated saves log this
        // once.
        if (refusalLogged_.insert(path).second)
            spdlog::error("not saving {}: the file there could not be read or set aside at start "
                          "and is kept; progress made in this run is not saved",
                          path);
        return false;
    }
    if (!EnsureFolder(folder)) return false;
    return WriteFileAtomically(path, bytes);
}

bool SaveLoadSystem::IsKept(const std::string& key, const std::string& folder) const {
    return kept_.count(RecordPath(key, folder)) != 0;
}

// Paths are held as text in the form RecordPath builds. Nothing takes one out again, so the
// refusal lasts as long as this object.
void SaveLoadSystem::Keep(const std::string& path) {
    kept_.insert(path);
}

bool SaveLoadSystem::Save(const UserData& data, const std::string& key, const std::string& folder) {
    return SaveBytes(EncodeRecord(data, names_), key, folder);
}

bool SaveLoadSystem::Save(const PetModData& data, const std::string& key,
                          const std::string& folder) {
    return SaveBytes(EncodeRecord(data, names_), key, folder);
}

// A failure to read a file that is there may pass (a handle frees up, the storage recovers), so
// it is tried again before the file is given up on for this run.
RecordFileRead SaveLoadSystem::ReadWithRetries(const std::string& path) {
    // Only Failed is tried again; the other outcomes end the loop at once. The default waits allow
    // at most six attempts, with 50 + 100 + 200 + 300 + 350 = 1000 ms of waiting in all, and an
    // empty list means a single attempt. The last failure is logged by Load, not here.
    RecordFileRead file = reading_.read(path, kMaxRecordFileBytes);
    for (std::chrono::milliseconds wait : reading_.retryWaits) {
        if (file.status != RecordFileRead::Status::Failed) break;
        spdlog::warn("save file {}: {}; trying again", path, file.reason);
        reading_.wait(wait);
        file = reading_.read(path, kMaxRecordFileBytes);
    }
    return file;
}

void SaveLoadSystem::MoveAside(const std::string& path, const std::string& reason) {
    LocalDateTime t = clock_();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    std::string target = path + ".corrupt-" + stamp;
    std::error_code ec;
    // Two files set aside within the same second would share a name, and a rename can replace an
    // existing target, so -2, -3 and so on are tried until a name is free.
    for (int n = 2; fs::exists(target, ec); ++n)
        target = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        // Still never overwritten: the fresh record lives in memory only.
        Keep(path);
        spdlog::error("save file {} is unusable ({}) and could not be moved aside ({}); it is "
                      "kept, starting fresh, and progress made in this run is not saved",
                      path, reason, ec.message());
    } else {
        spdlog::error("save file {} is unusable ({}); moved to {}, starting fresh", path, reason,
                      target);
    }
}

namespace {
// The pointer is only a tag that selects the decoder by type, as overloads cannot differ by return
// type alone; it is null and never followed.
nrbf::Result<UserData> DecodeAs(const std::vector<uint8_t>& b, UserData*) {
    return DecodeUserData(b.data(), b.size());
}
nrbf::Result<PetModData> DecodeAs(const std::vector<uint8_t>& b, PetModData*) {
    return DecodePetModData(b.data(), b.size());
}
}  // namespace

template <class T>
std::optional<T> SaveLoadSystem::Load(const std::string& key, const std::string& folder) {
    std::string path = RecordPath(key, folder);
    RecordFileRead file = ReadWithRetries(path);
    switch (file.status) {
        case RecordFileRead::Status::Missing:
            spdlog::info("save file not found in {}", path);
            return std::nullopt;
        case RecordFileRead::Status::Failed:
            // The progress in it may be whole: keep it for a later run, never write over it.
            Keep(path);
            spdlog::error("save file {} could not be read ({}); it is kept as it is, this run "
                          "starts from a fresh record and its progress is not saved",
                          path, file.reason);
            return std::nullopt;
        case RecordFileRead::Status::Unusable:
            // It can never be a record: moved out of the way rather than left to be overwritten
            // by the fresh record's first save.
            MoveAside(path, file.reason);
            return std::nullopt;
        case RecordFileRead::Status::Read:
            break;
    }
    nrbf::Result<T> record = DecodeAs(file.bytes, static_cast<T*>(nullptr));
    // Bytes that hold the other record class end up here too, as the decoder requires T's own
    // class.
    if (!record) {
        MoveAside(path,
                  record.error().message + " at byte " + std::to_string(record.error().offset));
        return std::nullopt;
    }
    return std::move(record.value());
}

template <class T>
T SaveLoadSystem::LoadOrFresh(const std::string& key) {
    // Asking first keeps an ordinary first start from logging a missing file. Load may still
    // answer nothing, so the fresh record below covers both cases.
    if (HasKey(key)) {
        if (std::optional<T> loaded = Load<T>(key)) return std::move(*loaded);
    }
    return T();
}

// The template bodies are visible only here, so each record type must be instantiated here,
// matching the extern declarations in the header. A further type needs its own lines and a
// DecodeAs overload.
template std::optional<UserData> SaveLoadSystem::Load<UserData>(const std::string&,
                                                                const std::string&);
template std::optional<PetModData> SaveLoadSystem::Load<PetModData>(const std::string&,
                                                                    const std::string&);
template UserData SaveLoadSystem::LoadOrFresh<UserData>(const std::string&);
template PetModData SaveLoadSystem::LoadOrFresh<PetModData>(const std::string&);

void SaveLoadSystem::Delete(const std::string& key, const std::string& folder) {
    if (!HasKey(key, folder)) return;
    std::error_code ec;
    fs::remove(RecordPath(key, folder), ec);
    if (ec) spdlog::error("cannot delete {}: {}", RecordPath(key, folder), ec.message());
}

void SaveLoadSystem::Clear(const std::function<void()>& clearPreferences) {
    std::error_code ec;
    // Entries are collected first and removed afterwards, since it is unspecified whether a
    // directory iterator sees changes made during the walk.
    std::vector<fs::path> files, folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(dataFolder_, ec)) {
        // The running game's lock on the folder stays: removing its file would let a second
        // game lock a new one beside it.
        if (entry.path().filename() == hw::FolderLock::kFileName) continue;
        // A link to a folder goes with the files, so removing it deletes the link and leaves what
        // it points to alone.
        std::error_code typeEc;
        (entry.is_directory(typeEc) && !entry.is_symlink(typeEc) ? folders : files)
            .push_back(entry.path());
    }
    for (const fs::path& file : files) fs::remove(file, ec);
    for (const fs::path& folder : folders) fs::remove_all(folder, ec);
    if (clearPreferences) clearPreferences();
}

bool SaveLoadSystem::SaveText(const std::string& data, const std::string& key,
                              const std::string& folder) {
    if (!EnsureFolder(folder)) return false;
    return WriteFileAtomically(TextPath(key, folder),
                               std::vector<uint8_t>(data.begin(), data.end()));
}

std::optional<std::string> SaveLoadSystem::LoadText(const std::string& key,
                                                    const std::string& folder) {
    if (!folder.empty()) EnsureFolder(folder);
    std::string path = TextPath(key, folder);
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::nullopt;
    // An unreadable file reads as empty text, as a present but blank one would.
    std::string text;
    hw::ReadTextFile(path, text);
    // A leading byte order mark decides the decoding: EF BB BF is dropped, FF FE means
    // little-endian UTF-16 and FE FF big-endian. Text without a mark is returned byte for byte.
    // The size tests let empty and one-byte files fall through to that last case.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) return text.substr(3);
    if (text.size() >= 2 && text[0] == '\xFF' && text[1] == '\xFE')
        return Utf16ToUtf8(text, 2, false);
    if (text.size() >= 2 && text[0] == '\xFE' && text[1] == '\xFF')
        return Utf16ToUtf8(text, 2, true);
    return text;
}
