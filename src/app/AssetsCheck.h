#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace hw::app {

/// The documents `assets check` looks at without file arguments: every .json under
/// "<assets>/scenes" and "<assets>/prefabs", and the .json files directly in "<assets>/showcase".
/// Sorted, relative to `assetsRoot`.
std::vector<std::string> DefaultCheckedDocuments(const std::filesystem::path& assetsRoot);

/// `assets check [FILE...]`: loads each document in check mode and writes one line per problem,
/// "file: object: field: problem", to `out`. Without files the default list is named relative
/// to `assetsRoot`; given files are named as given. Asset references resolve against the
/// document's root, then `assetsRoot`, then `generatedDir` (what the build makes).
/// Returns 0 when there was no problem, 1 otherwise.
/// The level check of one level file, its lines appended to `lines` with the file shown as
/// given (lines of prefabs it places keep their own names). True when it can be played
/// (warnings allowed).
bool CheckLevelAsGiven(const std::string& file, const std::filesystem::path& assetsRoot,
                       std::vector<std::string>& lines);

int RunAssetsCheck(const std::filesystem::path& assetsRoot,
                   const std::filesystem::path& generatedDir, const std::vector<std::string>& files,
                   std::ostream& out);

}  // namespace hw::app
