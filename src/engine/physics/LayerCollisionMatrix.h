#pragma once
// Physics settings: which pairs of layers raise trigger callbacks. Queries do not read it
// (they take their own mask). Default: every pair interacts.

#include <array>
#include <cstdint>

namespace hw {

class LayerCollisionMatrix {
  public:
    LayerCollisionMatrix() { rows_.fill(0xFFFFFFFFu); }

    /// Symmetric: ignoring (a, b) also ignores (b, a). Out-of-range layers are ignored.
    void SetIgnore(int layerA, int layerB, bool ignore) {
        if (!InRange(layerA) || !InRange(layerB)) return;
        Set(layerA, layerB, !ignore);
        Set(layerB, layerA, !ignore);
    }
    bool Allows(int layerA, int layerB) const {
        if (!InRange(layerA) || !InRange(layerB)) return false;
        return (rows_[layerA] >> layerB) & 1u;
    }
    /// Layers that interact with `layer`, as a mask.
    uint32_t Row(int layer) const { return InRange(layer) ? rows_[layer] : 0u; }
    void AllowAll() { rows_.fill(0xFFFFFFFFu); }

  private:
    static bool InRange(int l) { return l >= 0 && l < 32; }
    void Set(int a, int b, bool on) {
        if (on)
            rows_[a] |= 1u << b;
        else
            rows_[a] &= ~(1u << b);
    }
    std::array<uint32_t, 32> rows_{};
};

}  // namespace hw
