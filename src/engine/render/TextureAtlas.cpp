/*
 * Turns a JSON document into one texture plus a map of named pixel rectangles, and hands out
 * sprites that point at that texture. Load() reads the file and passes its text to LoadFromText(),
 * which replaces the old contents, loads the image first and then checks each region against the
 * image's size. Failures along the way leave a placeholder texture, so lookups after a failed load
 * still have something to refer to. Sprites carry a raw pointer to the texture and are good only
 * until the next load.
 */
#include "engine/render/TextureAtlas.h"

#include <spdlog/spdlog.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/io/AssetFolders.h"
#include "engine/io/JsonText.h"
#include "engine/io/TextFile.h"

namespace hw {
namespace {

// Accepts integers and floating-point values but not numbers written as strings. On failure `out`
// is left as it was and the problem is logged with the file, region and key.
bool ReadNumber(const nlohmann::json& obj, const char* key, float& out, const std::string& file,
                const std::string& region) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number()) {
        spdlog::error("{}: {}: {}: missing or not a number", file, region, key);
        return false;
    }
    out = it->get<float>();
    return true;
}

}  // namespace

bool TextureAtlas::Load(SDL_Renderer* renderer, const std::string& path) {
    std::string text, error;
    if (!ReadTextFile(path, text, error, kMaxTextAssetBytes)) {
        spdlog::error("{}: cannot open atlas: {}", path, error);
        texture_ = std::make_unique<Texture>(Texture::Placeholder(renderer));
        return false;
    }
    // "ui/main.json" gives "ui"; a bare "main.json" gives an empty string, which LoadFromText()
    // replaces with ".".
    std::string baseDir = std::filesystem::path(path).parent_path().string();
    return LoadFromText(renderer, text, baseDir, path);
}

bool TextureAtlas::LoadFromText(SDL_Renderer* renderer, std::string_view text,
                                const std::string& baseDir, const std::string& file) {
    regions_.clear();
    // Destroys the previous texture, so sprites taken before a reload must be fetched again.
    texture_.reset();
    nlohmann::json doc;
    std::string error;
    if (!ParseJson(text, doc, error) || !doc.is_object()) {
        // `error` is empty when the text parsed but its top level is, say, an array, hence the
        // substitute message.
        spdlog::error("{}: atlas: document: {}", file, error.empty() ? "not a JSON object" : error);
        texture_ = std::make_unique<Texture>(Texture::Placeholder(renderer));
        return false;
    }
    auto image = doc.find("image");
    if (image == doc.end() || !image->is_string()) {
        spdlog::error("{}: atlas: image: missing or not a string", file);
        texture_ = std::make_unique<Texture>(Texture::Placeholder(renderer));
        return false;
    }
    // The image lies beside the atlas or below it, never elsewhere on the machine.
    AssetFolders::Result imageFile = AssetFolders({baseDir.empty() ? std::string(".") : baseDir})
                                         .Resolve(image->get<std::string>());
    // Only a refused path fails the load. Any other result goes on to Texture::Load(), which
    // answers an unreadable file with the placeholder, and the regions are still read.
    if (imageFile.status == AssetFolders::Status::Refused) {
        spdlog::error("{}: atlas: image: '{}': {}", file, image->get<std::string>(),
                      imageFile.error);
        texture_ = std::make_unique<Texture>(Texture::Placeholder(renderer));
        return false;
    }
    texture_ = std::make_unique<Texture>(Texture::Load(renderer, imageFile.path.string()));

    auto regions = doc.find("regions");
    if (regions == doc.end() || !regions->is_object()) {
        spdlog::error("{}: atlas: regions: missing or not an object", file);
        // The texture is already in place, so WholeSprite() works even though the load reports
        // failure.
        return false;
    }
    // Limits for the bounds check below, where touching the edge is allowed: in a 64 pixel wide
    // image, x = 48 with w = 16 ends at 64 and passes, while w = 17 ends at 65 and is skipped.
    const float texW = static_cast<float>(texture_->Width());
    const float texH = static_cast<float>(texture_->Height());
    for (auto& [name, value] : regions->items()) {
        if (!value.is_object()) {
            spdlog::error("{}: {}: region: not an object", file, name);
            continue;
        }
        AtlasRegion r;
        r.name = name;
        // The chain stops at the first bad field, so a region logs one missing number at a time.
        if (!ReadNumber(value, "x", r.rect.x, file, name) ||
            !ReadNumber(value, "y", r.rect.y, file, name) ||
            !ReadNumber(value, "w", r.rect.w, file, name) ||
            !ReadNumber(value, "h", r.rect.h, file, name))
            continue;
        if (r.rect.w <= 0 || r.rect.h <= 0) {
            spdlog::error("{}: {}: w/h: must be positive", file, name);
            continue;
        }
        // A region past the image would sample outside the texture; the placeholder is
        // smaller than any real image, so only check against a real one.
        if (!texture_->IsPlaceholder() &&
            (r.rect.x < 0 || r.rect.y < 0 || r.rect.x + r.rect.w > texW ||
             r.rect.y + r.rect.h > texH)) {
            spdlog::error("{}: {}: x/y/w/h: outside the {}x{} image", file, name, texW, texH);
            continue;
        }
        // The pivot is optional. A malformed one is logged, but the region is kept with the
        // default centre pivot.
        if (auto pivot = value.find("pivot"); pivot != value.end()) {
            if (pivot->is_array() && pivot->size() == 2 && (*pivot)[0].is_number() &&
                (*pivot)[1].is_number())
                r.pivot = {(*pivot)[0].get<float>(), (*pivot)[1].get<float>()};
            else
                spdlog::error("{}: {}: pivot: expected [x, y]", file, name);
        }
        regions_.emplace(name, std::move(r));
    }
    // True even if some or all regions were skipped; RegionCount() tells how many were kept.
    return true;
}

// Looks up by string_view without building a std::string, thanks to the transparent hash and
// comparison. The pointer refers into the map and is valid until the next load clears it.
const AtlasRegion* TextureAtlas::Find(std::string_view name) const {
    auto it = regions_.find(name);
    return it == regions_.end() ? nullptr : &it->second;
}

Sprite TextureAtlas::GetSprite(std::string_view name) const {
    const AtlasRegion* r = Find(name);
    if (!r || !texture_) return {};
    // The region's pivot is kept even when the source rectangle is replaced by the whole checker
    // below.
    Sprite s{texture_.get(), r->rect, r->pivot};
    // With the placeholder standing in for a missing image, show the whole checker.
    if (texture_->IsPlaceholder())
        s.src = {0, 0, static_cast<float>(texture_->Width()),
                 static_cast<float>(texture_->Height())};
    return s;
}

Sprite TextureAtlas::WholeSprite() const {
    if (!texture_) return {};
    return {texture_.get(),
            {0, 0, static_cast<float>(texture_->Width()), static_cast<float>(texture_->Height())},
            {0.5f, 0.5f}};
}

}  // namespace hw
