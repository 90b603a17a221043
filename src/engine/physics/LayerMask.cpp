/*
 * Holds the single table of 32 layer names and turns names into indices and bit masks. Lookups
 * scan the table as it stands, so a mask built before a rename keeps its old bits.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include <spdlog/spdlog.h>

namespace hw {
namespace {

std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}

template <typename Range>
LayerMask MaskOf(const Range& names) {
    LayerMask mask;
    for (const auto& name : names) {
        int layer = LayerMask::NameToLayer(name);
        if (layer < 0) {
            spdlog::warn("LayerMask: unknown layer name '{}'", std::string_view(name));
            continue;
        }
        // Names on layers 0 and 3 give 1 | 8 = 9; a repeated name sets the same bit again.
        mask.value |= 1u << layer;
    }
    return mask;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    // If two layers share a name, the lower index wins.
    for (int i = 0; i < kLayerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    // Static because the function returns a reference that must outlive the call.
    static const std::string empty;
    if (layer < 0 || layer >= kLayerCount) return empty;
    return Names()[layer];
}

void LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount) {
        spdlog::warn("LayerMask: layer index {} out of range 0..31", layer);
        return;
    }
    Names()[layer] = std::string(name);
}

void LayerMask::ResetNames() {
    auto& names = Names();
    for (auto& n : names) n.clear();
    names[0] = "Default";
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    return MaskOf(names);
}
LayerMask LayerMask::GetMask(std::span<const std::string> names) {
    return MaskOf(names);
}

}  // namespace hw
