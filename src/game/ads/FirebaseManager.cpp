#include "game/ads/FirebaseManager.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/data/GameManager.h"

namespace VOLQ {

std::string FirebaseManager::LogPath() {
    if (GameManager::dataFolder.empty()) return {};
    return GameManager::dataFolder + "/" + kLogFile;
}

void FirebaseManager::Append(const std::string& name) {
    spdlog::info("analytics: {}", name);
    const std::string path = LogPath();
    if (path.empty()) return;
    std::ofstream out(path, std::ios::app);
    // Written through the JSON library so any name (placements carry level ids and blanks)
    // stays one well-formed line.
    if (out) out << nlohmann::json{{"event", name}}.dump() << '\n';
    if (!out) spdlog::warn("analytics: could not append to {}", path);
}

}  // namespace VOLQ
