#pragma once
// Check mode for authored documents: loads one into a throwaway engine and lists every problem.

#include <filesystem>
#include <string>
#include <vector>

namespace hw {

class AssetStore;
class TypeRegistry;

/// Builds the scene or prefab document `path` (relative to `root`) in a private engine and
/// appends each problem as "file: object: field: problem" to `problems`. True when there was
/// none. The caller's current engine stays current.
bool CheckDocument(const std::string& path, std::vector<std::string>& problems,
                   const TypeRegistry& registry, const std::filesystem::path& root,
                   AssetStore* assets = nullptr);

}  // namespace hw
