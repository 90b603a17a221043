#include "engine/data/AssetStore.h"

namespace hw {

std::shared_ptr<const void> AssetStore::LoadErased(std::type_index type, std::string_view ref,
                                                   std::string& error) {
    auto cached = cache_.find(std::make_pair(type, std::string(ref)));
    if (cached != cache_.end()) return cached->second;
    auto loader = loaders_.find(type);
    if (loader == loaders_.end()) {
        error = "no loader for this asset type";
        return nullptr;
    }
    std::string refText(ref);
    size_t hash = refText.find('#');
    std::string file = refText.substr(0, hash);
    std::string fragment = hash == std::string::npos ? std::string() : refText.substr(hash + 1);
    AssetRequest request{refText, file, fragment, root_ / file, *this};
    error.clear();
    std::shared_ptr<const void> asset = loader->second(request, error);
    if (asset == nullptr) {
        if (error.empty()) error = "loader failed";
        return nullptr;
    }
    cache_.emplace(std::make_pair(type, refText), asset);
    return asset;
}

}  // namespace hw
