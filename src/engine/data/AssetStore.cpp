/*
 * Turns an asset reference into a shared, cached object. LoadErased tries the cache, picks the
 * loader by type, splits the reference, resolves its file and runs the loader. Each failure
 * returns nullptr before anything is cached.
 */
#include "engine/data/AssetStore.h"

#include <algorithm>

#include "engine/io/AssetFolders.h"

namespace hw {

// Skips empty and already listed folders, so the first mention fixes a folder's place in the
// search order.
void AssetStore::AddFallbackRoots(const std::vector<std::filesystem::path>& roots) {
    for (const auto& r : roots)
        if (!r.empty() && std::find(fallbacks_.begin(), fallbacks_.end(), r) == fallbacks_.end())
            fallbacks_.push_back(r);
}

std::shared_ptr<const void> AssetStore::LoadErased(std::type_index type, std::string_view ref,
                                                   std::string& error) {
    // The key includes the fragment, so two parts of one file are separate entries. A hit leaves
    // error untouched.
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
    // "ui.json#btn" gives "btn"; without the check, npos + 1 would wrap to 0 and return the whole
    // reference.
    std::string fragment = hash == std::string::npos ? std::string() : refText.substr(hash + 1);
    std::filesystem::path path;
    if (root_.empty()) {
        // In-memory stores (tests, tools) name assets freely, but never outside a folder.
        std::filesystem::path rel;
        if (!AssetFolders::Normalize(file, rel, error)) return nullptr;
        path = rel;
    } else {
        std::vector<std::filesystem::path> roots{root_};
        roots.insert(roots.end(), fallbacks_.begin(), fallbacks_.end());
        AssetFolders::Result where = AssetFolders(std::move(roots)).Resolve(file);
        if (where.status == AssetFolders::Status::Refused) {
            error = where.error;
            return nullptr;
        }
        path = where.status == AssetFolders::Status::Found ? where.path : root_ / file;
    }
    AssetRequest request{refText, file, fragment, path, *this};
    // Stale text from the caller would otherwise pass for this loader's reason.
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
