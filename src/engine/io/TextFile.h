#pragma once
// The one whole-file reader: every loader, check and tool that wants a file's content reads it
// here (or opens it through OpenRegularFile, for decoders that read by themselves), so the
// limits on what may be read apply everywhere at once: only a regular file is read — a FIFO, a
// device such as /dev/zero or a folder is refused without blocking — and never more than a
// size cap.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hw {

/// The cap when the caller names none: far above any authored document, image or sound, far
/// below what would exhaust memory.
inline constexpr uintmax_t kMaxReadBytes = uintmax_t(64) << 20;
/// The cap for authored text assets (atlases, skeletons, effects, configuration): a thousand
/// times the largest one shipped.
inline constexpr uintmax_t kMaxTextAssetBytes = uintmax_t(4) << 20;

/// The file's bytes in `out`, exactly as stored (binary read: NULs and line endings are kept);
/// false, with `out` untouched and `error` saying why ("not a regular file", "file of N bytes
/// is over the M-byte limit", "cannot open: ..."), when it cannot be read.
bool ReadTextFile(const std::filesystem::path& path, std::string& out, std::string& error,
                  uintmax_t maxBytes = kMaxReadBytes);
/// The same read, for callers that decode bytes rather than text.
bool ReadTextFile(const std::filesystem::path& path, std::vector<uint8_t>& out, std::string& error,
                  uintmax_t maxBytes = kMaxReadBytes);

/// The same reads for callers that need no reason.
bool ReadTextFile(const std::filesystem::path& path, std::string& out);
bool ReadTextFile(const std::filesystem::path& path, std::vector<uint8_t>& out);

/// A descriptor open for reading on `path` once it is known to be a regular file of at most
/// `maxBytes` (the check is made on the open file, so a swapped path cannot slip past it);
/// -1 with `error` set otherwise. The caller owns the descriptor (close-on-exec is set).
int OpenRegularFile(const std::filesystem::path& path, std::string& error,
                    uintmax_t maxBytes = kMaxReadBytes);

}  // namespace hw
