#pragma once
// A two-field record used in authored data (pet attachment name pairs). It is a value type;
// "an empty reference" is modelled by a null pointer, e.g. what Extension::Get returns when no
// pair matches, and the pointer forms of Equals/Same follow the reference rules.

#include <cstddef>
#include <functional>

template <class T1, class T2>
class Pair {
  public:
    T1 t1{};
    T2 t2{};

    Pair() = default;
    Pair(T1 a, T2 b) : t1(std::move(a)), t2(std::move(b)) {}

    bool Equals(const Pair& p) const { return &p == this || (t1 == p.t1 && t2 == p.t2); }
    /// False for an empty reference.
    bool Equals(const Pair* p) const { return p != nullptr && Equals(*p); }
    /// Equality of two possibly empty references: two empties are equal, one empty is not.
    static bool Same(const Pair* a, const Pair* b) {
        if (a == nullptr) return b == nullptr;
        return a->Equals(b);
    }
    size_t GetHashCode() const {
        size_t h1 = std::hash<T1>{}(t1), h2 = std::hash<T2>{}(t2);
        return h1 ^ (h2 + 0x9e3779b97f4a7c15ull + (h1 << 6) + (h1 >> 2));
    }
    friend bool operator==(const Pair& a, const Pair& b) { return a.Equals(b); }
    friend bool operator!=(const Pair& a, const Pair& b) { return !a.Equals(b); }
};

template <class T1, class T2>
struct std::hash<Pair<T1, T2>> {
    size_t operator()(const Pair<T1, T2>& p) const noexcept { return p.GetHashCode(); }
};
