#pragma once
// The one seeded generator all game randomness goes through. Its own arithmetic on top of
// mt19937 keeps sequences identical across standard libraries (the std distributions are not).

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace hw {

class Random {
  public:
    explicit Random(uint32_t seed = 5489u) : gen_(seed) {}
    void Seed(uint32_t seed) { gen_.seed(seed); }

    /// Uniform in [0, 1], both ends included.
    float Value() { return static_cast<float>(gen_() >> 8) * (1.0f / 16777215.0f); }
    /// Uniform in [a, b], both ends included (order of a and b does not matter).
    float Range(float a, float b) { return a + (b - a) * Value(); }
    /// Uniform integer in [a, b), b excluded; a when b <= a.
    int Range(int a, int b);
    /// Fisher-Yates shuffle.
    template <class T>
    void Shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i) {
            size_t j = static_cast<size_t>(Range(0, static_cast<int>(i)));
            std::swap(v[i - 1], v[j]);
        }
    }
    uint32_t NextU32() { return static_cast<uint32_t>(gen_()); }

  private:
    std::mt19937 gen_;
};

inline int Random::Range(int a, int b) {
    if (b <= a) return a;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Rejection sampling: drop the top partial block so every value is equally likely.
    uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    uint64_t r;
    do {
        r = gen_();
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(r % span));
}

}  // namespace hw
