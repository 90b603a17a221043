#pragma once
// Physics layers 0..31 and masks of them. Layer names are one project-wide table, filled
// from configuration at start-up; masks are authored as lists of names and resolved once.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace hw {

struct LayerMask {
    static constexpr int kLayerCount = 32;
    /// Every layer: the default mask of a query.
    static constexpr uint32_t kAll = 0xFFFFFFFFu;

    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t v) : value(v) {}  // NOLINT: a mask reads as its bits
    constexpr operator uint32_t() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (value >> layer) & 1u;
    }

    /// Layer index of a name, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// Name of a layer, empty when it has none or the index is out of range.
    static const std::string& LayerToName(int layer);
    /// Names a layer (configuration, tests). An empty name clears it. Out-of-range
    /// indices are logged and ignored.
    static void SetLayerName(int layer, std::string_view name);
    /// Clears every name except layer 0, "Default".
    static void ResetNames();

    /// Mask of the named layers; unknown names are logged once per call and left out, so
    /// a typo in authored data selects nothing rather than everything.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    static LayerMask GetMask(std::span<const std::string> names);
};

}  // namespace hw
