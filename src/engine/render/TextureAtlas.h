#pragma once
// A texture with named rectangles, read from a JSON document (docs/atlas-format.md).
// Sprites borrow the atlas's texture, so an atlas must outlive its sprites; moving
// an atlas keeps them valid (the texture and regions live on the heap).

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

struct SDL_Renderer;

namespace hw {

struct AtlasRegion {
    std::string name;
    Rect rect;               // pixels, origin at the image's top-left
    Vec2 pivot{0.5f, 0.5f};  // fraction of the region from its bottom-left
};

class TextureAtlas {
  public:
    /// Reads the document at `path`; the image is resolved next to it. Returns false
    /// (after logging `file: region: field: problem`) when the document is unusable;
    /// bad regions are skipped and a missing image becomes the placeholder texture.
    bool Load(SDL_Renderer* renderer, const std::string& path);
    /// The same from text in memory; `baseDir` resolves the image, `file` names logs.
    bool LoadFromText(SDL_Renderer* renderer, std::string_view text, const std::string& baseDir,
                      const std::string& file);

    const AtlasRegion* Find(std::string_view name) const;
    /// The sprite of a region, or an invalid sprite when there is no such region.
    Sprite GetSprite(std::string_view name) const;
    /// A sprite of the whole image.
    Sprite WholeSprite() const;
    const Texture* GetTexture() const { return texture_.get(); }
    size_t RegionCount() const { return regions_.size(); }

  private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unique_ptr<Texture> texture_;
    std::unordered_map<std::string, AtlasRegion, NameHash, std::equal_to<>> regions_;
};

}  // namespace hw
