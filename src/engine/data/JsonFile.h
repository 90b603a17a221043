#pragma once
// Whole-file reads shared by the loaders, checks and tools.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace hw {

/// The file's bytes in `out`; false when it cannot be opened or read.
bool ReadTextFile(const std::filesystem::path& path, std::string& out);

/// The file parsed as JSON; null when it cannot be read or is not JSON.
nlohmann::json ReadJsonFile(const std::filesystem::path& path);

}  // namespace hw
