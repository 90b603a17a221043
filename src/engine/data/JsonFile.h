#pragma once
// Whole JSON documents read in one call, for the loaders, checks and tools.

#include <filesystem>

#include <nlohmann/json.hpp>

namespace hw {

/// The file parsed as JSON; null when it cannot be read (only a regular file under the
/// text-asset cap is), is not JSON or nests too deeply.
nlohmann::json ReadJsonFile(const std::filesystem::path& path);

}  // namespace hw
