#pragma once
// The one whole-file reader: every loader, check and tool that wants a file's full content reads
// it here, so limits on what may be read apply everywhere at once.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hw {

/// The file's bytes in `out`, exactly as stored (binary read: NULs and line endings are kept);
/// false, with `out` untouched, when it cannot be opened or read.
bool ReadTextFile(const std::filesystem::path& path, std::string& out);

/// The same read, for callers that decode bytes rather than text.
bool ReadTextFile(const std::filesystem::path& path, std::vector<uint8_t>& out);

}  // namespace hw
