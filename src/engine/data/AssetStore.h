#pragma once
// AssetStore: loads assets named by authored paths, through one loader per asset type that the
// owning module registers, and keeps each loaded asset (by type and reference) for reuse.
// A reference is a path relative to the asset root, optionally with "#fragment" naming a part
// of the file (e.g. "sprites/atlas.json#walker_0"). A file missing from the root is looked for
// in each fallback root in turn; a reference that is absolute, climbs out with "..", or leads
// out of every root through a link is refused before any loader sees it. Fields hold an
// AssetRef<A>:
//
//     store.RegisterLoader<Texture>([](const AssetRequest& req, std::string& error) { ... });
//     struct Sprite : ComponentT<Sprite> { AssetRef<Texture> image; };   // "image": "ui.json#btn"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/data/FieldCodec.h"

namespace hw {

class AssetStore;

/// What a loader is asked for: the reference as written, split into file and fragment, and the
/// file resolved against the roots (the first root that has it; the main root's path when none
/// does, so the loader reports it missing).
struct AssetRequest {
    std::string ref;
    std::string file;
    std::string fragment;
    std::filesystem::path path;
    AssetStore& store;  // to load dependencies (an atlas for its regions, ...)
};

class AssetStore {
  public:
    template <class A>
    using Loader =
        std::function<std::shared_ptr<A>(const AssetRequest& request, std::string& error)>;

    explicit AssetStore(std::filesystem::path root = {}) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    void SetRoot(std::filesystem::path root) { root_ = std::move(root); }
    /// Adds folders tried, in order, after the root (assets made by the build live in its
    /// generated folder; a level kept outside the assets folder still names the shipped art).
    void AddFallbackRoots(const std::vector<std::filesystem::path>& roots);
    const std::vector<std::filesystem::path>& fallbackRoots() const { return fallbacks_; }

    /// Registers (or replaces) the loader of asset type A.
    template <class A>
    void RegisterLoader(Loader<A> loader) {
        loaders_[typeid(A)] = [loader = std::move(loader)](const AssetRequest& req,
                                                           std::string& error) {
            return std::static_pointer_cast<const void>(
                std::shared_ptr<const A>(loader(req, error)));
        };
    }
    template <class A>
    bool HasLoader() const {
        return loaders_.count(typeid(A)) != 0;
    }

    /// The asset, loaded once per (type, reference); nullptr with `error` set when it cannot be
    /// loaded (failures are not kept, so a fixed file loads on the next request).
    template <class A>
    std::shared_ptr<const A> Load(std::string_view ref, std::string& error) {
        return std::static_pointer_cast<const A>(LoadErased(typeid(A), ref, error));
    }

    /// Drops every kept asset (the holders of AssetRefs keep theirs alive).
    void Clear() { cache_.clear(); }
    size_t cachedCount() const { return cache_.size(); }

  private:
    using ErasedLoader =
        std::function<std::shared_ptr<const void>(const AssetRequest&, std::string&)>;
    std::shared_ptr<const void> LoadErased(std::type_index type, std::string_view ref,
                                           std::string& error);

    std::filesystem::path root_;
    std::vector<std::filesystem::path> fallbacks_;
    std::map<std::type_index, ErasedLoader> loaders_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>, std::less<>>
        cache_;
};

/// An authored reference to an asset of type A: the path as written and the loaded asset.
template <class A>
class AssetRef {
  public:
    AssetRef() = default;
    AssetRef(std::string path, std::shared_ptr<const A> asset)
        : path_(std::move(path)), asset_(std::move(asset)) {}
    const std::string& path() const { return path_; }
    const A* get() const { return asset_.get(); }
    const A* operator->() const { return asset_.get(); }
    const A& operator*() const { return *asset_; }
    explicit operator bool() const { return asset_ != nullptr; }
    const std::shared_ptr<const A>& shared() const { return asset_; }

  private:
    std::string path_;
    std::shared_ptr<const A> asset_;
};

/// Asset fields: a reference string loaded through the context's AssetStore; "" or null is no
/// asset.
template <class A>
struct FieldCodec<AssetRef<A>> : PlainCodec {
    static bool Read(const json& j, AssetRef<A>& out, ReadContext& ctx) {
        if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
            out = {};
            return true;
        }
        if (!j.is_string()) {
            ctx.Problem("expected an asset path string");
            return false;
        }
        const std::string& ref = j.get_ref<const std::string&>();
        if (ctx.assets() == nullptr) {
            ctx.Problem("cannot load asset '" + ref + "': no asset store");
            return false;
        }
        std::string error;
        std::shared_ptr<const A> asset = ctx.assets()->template Load<A>(ref, error);
        if (asset == nullptr) {
            ctx.Problem("cannot load asset '" + ref + "': " + error);
            return false;
        }
        out = AssetRef<A>(ref, std::move(asset));
        return true;
    }
};

}  // namespace hw
