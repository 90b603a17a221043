#include "engine/data/JsonFile.h"

#include <fstream>
#include <sstream>

namespace hw {

bool ReadTextFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    if (!in.good() && !in.eof()) return false;
    out = s.str();
    return true;
}

nlohmann::json ReadJsonFile(const std::filesystem::path& path) {
    std::string text;
    if (!ReadTextFile(path, text)) return nullptr;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    return j.is_discarded() ? nlohmann::json(nullptr) : j;
}

}  // namespace hw
