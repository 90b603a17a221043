#pragma once
// Whole JSON documents read in one call, for the loaders, checks and tools.

#include <filesystem>

#include <nlohmann/json.hpp>

namespace hw {

/// The file parsed as JSON; null when it cannot be read or is not JSON.
nlohmann::json ReadJsonFile(const std::filesystem::path& path);

}  // namespace hw
