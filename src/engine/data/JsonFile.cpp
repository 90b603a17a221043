#include "engine/data/JsonFile.h"

#include <string>

#include "engine/io/TextFile.h"

namespace hw {

nlohmann::json ReadJsonFile(const std::filesystem::path& path) {
    std::string text;
    if (!ReadTextFile(path, text)) return nullptr;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    return j.is_discarded() ? nlohmann::json(nullptr) : j;
}

}  // namespace hw
