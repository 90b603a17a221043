/*
 * Turns a failed read and a failed parse alike into JSON null, dropping the error text.
 */
#include "engine/data/JsonFile.h"

#include <string>

#include "engine/io/JsonText.h"
#include "engine/io/TextFile.h"

namespace hw {

nlohmann::json ReadJsonFile(const std::filesystem::path& path) {
    std::string text, error;
    if (!ReadTextFile(path, text, error, kMaxTextAssetBytes)) return nullptr;
    nlohmann::json j;
    return ParseJson(text, j, error) ? j : nlohmann::json(nullptr);
}

}  // namespace hw
