#include "engine/prefs/Preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>

#include <spdlog/spdlog.h>

#include "engine/io/AtomicFile.h"

namespace hw {

namespace {

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

enum class ReadOutcome { Read, Missing, Unusable, Unreadable };

// The file's bytes when it is a regular file within the size cap. Opened without following a
// link and without blocking, so a pipe or a device under the name is refused rather than
// waited on or read forever.
ReadOutcome ReadBounded(const std::filesystem::path& path, std::string& out, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) return ReadOutcome::Missing;
        // ELOOP: the name is a link; ENXIO: a socket. Neither is ours.
        if (error == ELOOP || error == ENXIO) {
            why = error == ELOOP ? "a link, not a regular file" : "not a regular file";
            return ReadOutcome::Unusable;
        }
        why = std::strerror(error);
        return ReadOutcome::Unreadable;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
        return ReadOutcome::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        return ReadOutcome::Unusable;
    }
    auto tooLarge = [&](uintmax_t size) {
        why = "file of " + std::to_string(size) + " bytes is larger than the limit of " +
              std::to_string(Preferences::kMaxFileBytes);
        return ReadOutcome::Unusable;
    };
    if (static_cast<uintmax_t>(st.st_size) > Preferences::kMaxFileBytes)
        return tooLarge(static_cast<uintmax_t>(st.st_size));
    // Read to the end, not to the size fstat gave: a file that grew since is caught too.
    std::string bytes;
    bytes.reserve(static_cast<size_t>(st.st_size));
    char chunk[16384];
    while (bytes.size() <= Preferences::kMaxFileBytes) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            return ReadOutcome::Unreadable;
        }
        if (n == 0) break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    if (bytes.size() > Preferences::kMaxFileBytes) return tooLarge(bytes.size());
    out = std::move(bytes);
    return ReadOutcome::Read;
}

// The store's JSON object, or nothing (with the reason) when the text is not one or nests too
// deep. The depth is checked while parsing, so a deep file never becomes a deep value (whose
// later dump or destruction would recurse that deep).
std::optional<nlohmann::json> ParseStore(const std::string& text, std::string& why) {
    using Event = nlohmann::json::parse_event_t;
    bool tooDeep = false;
    auto limitDepth = [&](int depth, Event event, nlohmann::json&) {
        if ((event == Event::object_start || event == Event::array_start) &&
            depth >= Preferences::kMaxNesting) {
            tooDeep = true;
            return false;  // the part below is skipped, never built
        }
        return true;
    };
    nlohmann::json parsed = nlohmann::json::parse(text, limitDepth, false);
    if (tooDeep) {
        why = "nested deeper than " + std::to_string(Preferences::kMaxNesting);
        return std::nullopt;
    }
    if (parsed.is_discarded()) {
        why = "not valid JSON";
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    return parsed;
}

}  // namespace

Preferences::Preferences(std::filesystem::path dataFolder, WriteMode mode)
    : path_(std::move(dataFolder) / kFileName), mode_(mode) {
    Load();
}

void Preferences::Load() {
    // Temporary files left by writes that never reached their rename hold nothing the store
    // needs: the last complete state is in the real file. "prefs.json.tmp" is the one name
    // earlier versions used; only a regular file is removed, whatever else is there stays.
    const std::filesystem::path folder = path_.parent_path();
    AtomicFile::RemoveStaleTemps(folder, kFileName);
    std::filesystem::path legacyTemp = path_;
    legacyTemp += ".tmp";
    std::error_code ec;
    if (std::filesystem::symlink_status(legacyTemp, ec).type() ==
        std::filesystem::file_type::regular)
        ::unlink(legacyTemp.c_str());

    std::string text, why;
    switch (ReadBounded(path_, text, why)) {
        case ReadOutcome::Missing:
            return;
        case ReadOutcome::Unreadable:
            memoryOnly_ = true;
            spdlog::error(
                "preferences {} cannot be read ({}); it is left as it is, and this run's "
                "settings are kept in memory only",
                path_.string(), why);
            return;
        case ReadOutcome::Unusable:
            MoveCorruptFileAside(why);
            return;
        case ReadOutcome::Read:
            break;
    }
    std::optional<nlohmann::json> parsed = ParseStore(text, why);
    if (!parsed) {
        MoveCorruptFileAside(why);
        return;
    }
    values_ = std::move(*parsed);
}

void Preferences::MoveCorruptFileAside(const std::string& reason) {
    std::filesystem::path aside = path_;
    aside += ".corrupt-" + UtcStamp();
    // Two corrupt files within one second must not overwrite each other.
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n) {
        aside = path_;
        aside += ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
    }
    std::filesystem::rename(path_, aside, ec);
    if (ec) {
        // Saving would replace what could not be kept elsewhere.
        memoryOnly_ = true;
        spdlog::error(
            "preferences {} is unusable ({}) and could not be moved aside ({}); it is left as "
            "it is, and this run's settings are kept in memory only",
            path_.string(), reason, ec.message());
    } else {
        spdlog::warn("preferences {} is unusable ({}); moved to {} and starting empty",
                     path_.string(), reason, aside.string());
    }
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_number_integer()) return defaultValue;
    // Anything outside int (hand-edited file) reads as absent rather than wrapping around.
    if (it->is_number_unsigned()) {
        auto v = it->get<uint64_t>();
        return v <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(v)
                                                                           : defaultValue;
    }
    auto v = it->get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(v);
}

void Preferences::SetInt(std::string_view key, int value) {
    values_[std::string(key)] = value;
    Changed();
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string()) return std::string(defaultValue);
    return it->get<std::string>();
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
    Changed();
}

bool Preferences::HasKey(std::string_view key) const {
    return values_.contains(key);
}

void Preferences::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Changed();
}

void Preferences::DeleteAll() {
    if (values_.empty()) return;
    values_ = nlohmann::json::object();
    Changed();
}

void Preferences::Changed() {
    dirty_ = true;
    if (mode_ == WriteMode::OnChange) Save();
}

bool Preferences::Save() {
    if (memoryOnly_) return false;  // said once, when the file was found unusable
    // Invalid UTF-8 in a string value would make dump() throw; replacing the bad bytes keeps
    // the rest of the store writable.
    std::string text = values_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    AtomicFile::Failure failure;
    // A file the next start would refuse as too large is not written (values read from a file
    // can grow when written back: "1e5" becomes "100000.0").
    const bool fits = text.size() <= kMaxFileBytes;
    if (!fits) {
        failure.message = "the store would take " + std::to_string(text.size()) +
                          " bytes, more than the limit of " + std::to_string(kMaxFileBytes);
    }
    if (!fits || !AtomicFile::Write(path_, text, beforeRename_, &failure)) {
        if (failedSaves_++ == 0)
            spdlog::error("preferences not saved ({}); the previous file is kept, and later "
                          "failures are not logged until a save succeeds",
                          failure.message);
        return false;
    }
    if (failedSaves_ > 0)
        spdlog::info("preferences {} saved again after {} failed attempt{}", path_.string(),
                     failedSaves_, failedSaves_ == 1 ? "" : "s");
    failedSaves_ = 0;
    dirty_ = false;
    return true;
}

bool Preferences::Flush() {
    return dirty_ ? Save() : true;
}

}  // namespace hw
