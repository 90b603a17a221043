/*
 * Gives an asset store the loaders that turn a located file into an atlas, texture, sprite,
 * skeleton, particle effect or sound clip. A loader returns the asset, or null with the reason in
 * `error`. The sprite loader opens no file itself: it asks the same store for the atlas or image,
 * so that type's loader does the reading, and it puts its own context in front of the message that
 * comes back.
 */
#include "engine/runtime/EngineAssets.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/anim/ParticleEffectData.h"
#include "engine/anim/SkeletonData.h"
#include "engine/audio/AudioClip.h"
#include "engine/data/AssetStore.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureAtlas.h"

namespace hw {
namespace {

// The error_code overload reports failure instead of throwing, so a missing or unreachable path
// counts as no file, and so does a folder.
bool IsFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// The store has already found the file in its root or fallback roots, and refused references
// that lead outside them.
const std::filesystem::path& Resolve(const AssetRequest& req) {
    return req.path;
}

}  // namespace

std::filesystem::path DefaultGeneratedDir() {
#ifdef HW_GENERATED_DIR
    return HW_GENERATED_DIR;
#else
    return {};
#endif
}

void RegisterEngineLoaders(AssetStore& store, const RenderDevice* device,
                           std::vector<std::filesystem::path> fallbackRoots) {
    // The texture and atlas loaders capture this pointer by value, so they keep using the renderer
    // the device had at registration; a device opened or reopened later is not noticed.
    SDL_Renderer* const renderer = device != nullptr ? device->Native() : nullptr;
    store.AddFallbackRoots(fallbackRoots);
    // The texture and atlas types stand in for a broken image with a visible checker; a
    // document naming a missing file is still an authoring error, so it is reported here.
    store.RegisterLoader<TextureAtlas>(
        [renderer](const AssetRequest& req, std::string& error) -> std::shared_ptr<TextureAtlas> {
            const std::filesystem::path path = Resolve(req);
            if (!IsFile(path)) {
                error = "no such file";
                return nullptr;
            }
            auto atlas = std::make_shared<TextureAtlas>();
            if (!atlas->Load(renderer, path.string())) {
                error = "not a usable atlas document (see the log)";
                return nullptr;
            }
            if (atlas->GetTexture() == nullptr || atlas->GetTexture()->IsPlaceholder()) {
                error = "its image cannot be read";
                return nullptr;
            }
            return atlas;
        });
    store.RegisterLoader<Texture>(
        [renderer](const AssetRequest& req, std::string& error) -> std::shared_ptr<Texture> {
            const std::filesystem::path path = Resolve(req);
            if (!IsFile(path)) {
                error = "no such file";
                return nullptr;
            }
            // Texture::Load hands back a texture even for a bad image, so failure shows only in
            // IsPlaceholder, not in a null result.
            auto texture = std::make_shared<Texture>(Texture::Load(renderer, path.string()));
            if (texture->IsPlaceholder()) {
                error = "not a readable image";
                return nullptr;
            }
            return texture;
        });
    // "atlas.json#region" (a region), "atlas.json" (its whole image) or "image.png". The
    // sprite borrows its texture, so the asset handed out also keeps the atlas or image alive.
    store.RegisterLoader<Sprite>([](const AssetRequest& req,
                                    std::string& error) -> std::shared_ptr<Sprite> {
        const std::string& file = req.file;
        // The ending decides the branch and is case-sensitive: "ui.json" has 7 characters, so the
        // 5 from index 2 are compared and match, while "ui.JSON" is treated as an image. The size
        // test keeps the subtraction from wrapping on short names.
        const bool isAtlas = file.size() > 5 && file.compare(file.size() - 5, 5, ".json") == 0;
        if (isAtlas) {
            std::string why;
            std::shared_ptr<const TextureAtlas> atlas = req.store.Load<TextureAtlas>(file, why);
            if (atlas == nullptr) {
                error = "atlas '" + file + "': " + why;
                return nullptr;
            }
            // For "ui.json#play" the file is "ui.json" and the fragment "play", which GetSprite
            // looks up; an unknown name comes back as a sprite that is not Valid.
            Sprite s = req.fragment.empty() ? atlas->WholeSprite() : atlas->GetSprite(req.fragment);
            if (!s.Valid()) {
                error = "atlas '" + file + "' has no region '" + req.fragment + "'";
                return nullptr;
            }
            auto holder =
                std::make_shared<std::pair<std::shared_ptr<const TextureAtlas>, Sprite>>(atlas, s);
            // This pointer addresses the sprite but shares ownership of the whole pair, so the
            // atlas lives as long as anyone holds the sprite. A plain make_shared<Sprite> would
            // leave the borrowed texture without an owner here.
            return std::shared_ptr<Sprite>(holder, &holder->second);
        }
        if (!req.fragment.empty()) {
            error = "'#" + req.fragment + "' names a region, but '" + file +
                    "' is not an atlas document";
            return nullptr;
        }
        std::string why;
        std::shared_ptr<const Texture> texture = req.store.Load<Texture>(file, why);
        if (texture == nullptr) {
            error = "image '" + file + "': " + why;
            return nullptr;
        }
        // The rectangle spans the full picture: a 64x32 image gives {0, 0, 64, 32}.
        Sprite s{
            texture.get(), {0, 0, float(texture->Width()), float(texture->Height())}, {0.5f, 0.5f}};
        auto holder =
            std::make_shared<std::pair<std::shared_ptr<const Texture>, Sprite>>(texture, s);
        return std::shared_ptr<Sprite>(holder, &holder->second);
    });
    // Skeletons and particle effects have no file check here; their Load functions receive `error`
    // and write the reason themselves.
    store.RegisterLoader<SkeletonData>([](const AssetRequest& req, std::string& error) {
        return SkeletonData::Load(Resolve(req).string(), &error);
    });
    store.RegisterLoader<ParticleEffectData>([](const AssetRequest& req, std::string& error) {
        return ParticleEffectData::Load(Resolve(req).string(), &error);
    });
    store.RegisterLoader<AudioClip>(
        [](const AssetRequest& req, std::string& error) -> std::shared_ptr<AudioClip> {
            const std::filesystem::path path = Resolve(req);
            if (!IsFile(path)) {
                error = "no such file";
                return nullptr;
            }
            auto clip = AudioClip::Open(path.string());
            // Open is expected to return a clip even when decoding fails, so a silent one is
            // turned into an error the document's author can see.
            if (clip->IsSilent()) {
                error = "not a decodable sound";
                return nullptr;
            }
            return clip;
        });
}

}  // namespace hw
