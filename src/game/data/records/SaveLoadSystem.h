#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/data/records/LocalClock.h"
#include "game/data/records/PetModData.h"
#include "game/data/records/RecordCodec.h"
#include "game/data/records/RecordFile.h"
#include "game/data/records/UserData.h"

/// Keeps whole records as files in the data folder: data folder + "/" [+ folder + "/"] + key +
/// ".vp" (records) or ".txt" (text). Paths are built afresh on every call; keys and folder names
/// are used verbatim.
///
/// A save never leaves a half-written record: it writes a temporary file beside the target,
/// flushes it to disk and renames it over the old file, so a failed save keeps the previous record.
/// A record file that exists but can never be a record (it does not decode, holds the other
/// record, is not a regular file or is too large) is never overwritten or deleted: Load moves it
/// aside under a timestamped name, logs why, and answers nothing so the caller starts fresh.
/// A record file that could not be read (after a few tries), or could not be moved aside, stays
/// where it is and this store never writes over it: the stored progress wins over this run's.
class SaveLoadSystem {
  public:
    explicit SaveLoadSystem(std::string dataFolder, LocalClock clock = SystemLocalNow,
                            RecordNames names = {}, RecordReading reading = {});

    bool HasKey(const std::string& key, const std::string& folder = "") const;

    /// Writes the record, replacing an earlier file; false (and the old file kept) on failure,
    /// and for a file this store keeps (IsKept).
    bool Save(const UserData& data, const std::string& key, const std::string& folder = "");
    bool Save(const PetModData& data, const std::string& key, const std::string& folder = "");

    /// Reads and decodes the record; nothing when the file is missing (logged), unusable (logged
    /// and moved aside) or unreadable (logged and kept).
    template <class T>
    std::optional<T> Load(const std::string& key, const std::string& folder = "");

    /// HasKey, then Load: the stored record, or a fresh one when there is none or it was unusable.
    template <class T>
    T LoadOrFresh(const std::string& key);

    /// True when the record file of the key could not be read, or could not be moved aside, in
    /// this run: Save never writes over it.
    bool IsKept(const std::string& key, const std::string& folder = "") const;

    void Delete(const std::string& key, const std::string& folder = "");
    /// Wipes every file and subfolder of the data folder but the folder's lock file, then the
    /// preference store through the given callback.
    void Clear(const std::function<void()>& clearPreferences = {});

    bool SaveText(const std::string& data, const std::string& key, const std::string& folder);
    std::optional<std::string> LoadText(const std::string& key, const std::string& folder);

    std::string RecordPath(const std::string& key, const std::string& folder = "") const;
    std::string TextPath(const std::string& key, const std::string& folder = "") const;
    const std::string& dataFolder() const { return dataFolder_; }

    /// Writes bytes to a file through the engine's atomic writer (temporary file, flush, rename);
    /// logs and answers false on failure, the old file kept.
    static bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

  private:
    std::string FolderPath(const std::string& folder) const;
    bool EnsureFolder(const std::string& folder) const;
    bool SaveBytes(const std::vector<uint8_t>& bytes, const std::string& key,
                   const std::string& folder);
    RecordFileRead ReadWithRetries(const std::string& path);
    void MoveAside(const std::string& path, const std::string& reason);
    void Keep(const std::string& path);

    std::string dataFolder_;
    LocalClock clock_;
    RecordNames names_;
    RecordReading reading_;
    // Record files this run must not write over, and those whose refused saves were logged.
    std::set<std::string> kept_;
    std::set<std::string> refusalLogged_;
};

extern template std::optional<UserData> SaveLoadSystem::Load<UserData>(const std::string&,
                                                                       const std::string&);
extern template std::optional<PetModData> SaveLoadSystem::Load<PetModData>(const std::string&,
                                                                           const std::string&);
extern template UserData SaveLoadSystem::LoadOrFresh<UserData>(const std::string&);
extern template PetModData SaveLoadSystem::LoadOrFresh<PetModData>(const std::string&);
