/*
 * Value types with inline arithmetic for points, colours, rectangles and 2D transforms; they share
 * no state and are passed around as plain copies. Mat2D holds most of the logic: TRS builds a
 * matrix from its parts, operator* chains matrices, Apply and ApplyVector push points and
 * directions through, and RotationDeg and Scale read the parts back. Equality is exact on floats,
 * and interpolation does not clamp t. Normalized and Inverse return a fixed fallback near zero,
 * while the plain division operators do not check their divisor.
 */
#pragma once
// Small value types shared by every engine module. World units are the camera's
// units (the level is authored in them); pixels appear only in the renderer and UI.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hw {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root; compare it with a squared radius.
    constexpr float SqrLength() const { return x * x + y * y; }
    Vec2 Normalized() const {
        float l = Length();
        // A vector too short to divide by gives (0, 0) rather than NaN, so the result is not
        // always of length 1.
        return l > 1e-12f ? Vec2{x / l, y / l} : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    // Positive when b lies counter-clockwise from a: (1, 0) and (0, 1) give 1, swapped they give
    // -1.
    static constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    // t outside 0..1 extrapolates: from 0 to 10, t = 1.5 gives 15.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};
constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vec2 can be passed where a Vec3 is expected; going back needs xy(), which
    // drops z.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    // Includes z; for a distance in the plane take xy() first.
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};
constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

/// RGBA colour, components 0..1 (straight alpha).
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// From 0xRRGGBBAA.
    static constexpr Color FromHex(uint32_t rgba) {
        // 0xFF8000FF gives r = 1, g = 128/255 (about 0.502), b = 0, a = 1.
        return {((rgba >> 24) & 255) / 255.0f, ((rgba >> 16) & 255) / 255.0f,
                ((rgba >> 8) & 255) / 255.0f, (rgba & 255) / 255.0f};
    }
};

/// Axis-aligned rectangle: min corner and size.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool Contains(Vec2 p) const {
        // All four edges count as inside, so a point on the border shared by two rectangles is in
        // both. A negative w or h contains nothing.
        return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
    }
    constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr bool operator==(const Rect&) const = default;
};

/// 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty). Column-major like a 3x3
/// matrix with the last row (0 0 1).
struct Mat2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out tx and ty, as a direction or offset must not move with the origin.
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr Mat2D operator*(const Mat2D& o) const {  // this after o
        // Order matters: a move by (10, 0) times a scale by 2 takes (1, 0) to (12, 0), the reverse
        // product takes it to (22, 0).
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr float Determinant() const { return a * d - b * c; }
    Mat2D Inverse() const {
        float det = Determinant();
        // A collapsed matrix, such as one with a zero scale, yields the identity, which callers
        // cannot tell from a real inverse.
        if (std::fabs(det) < 1e-20f) return {};
        float id = 1.0f / det;
        Mat2D r{d * id, -b * id, -c * id, a * id, 0, 0};
        // Uses the linear part inverted just above: with scale 2 and tx = 10, r.a is 0.5 and r.tx
        // is -5, so 12 maps back to 1.
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    /// Translation, then rotation (degrees, counter-clockwise), then scale, as T*R*S.
    static Mat2D TRS(Vec2 t, float rotDeg, Vec2 s) {
        float cs = std::cos(rotDeg * kDeg2Rad), sn = std::sin(rotDeg * kDeg2Rad);
        // The columns are the images of the two axes: 90 degrees with scale (2, 3) gives about (0,
        // 2) and (-3, 0).
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
    constexpr Vec2 Translation() const { return {tx, ty}; }
    float RotationDeg() const { return std::atan2(b, a) * kRad2Deg; }
    Vec2 Scale() const {
        float sx = std::sqrt(a * a + b * b);
        // sx is never negative, so a mirror shows up in the sign of sy: TRS with scale (-2, 3) and
        // no rotation reads back as (2, -3) with a half turn. When sx is 0 the determinant is too,
        // and sy reads 0.
        float sy = Determinant() / (sx > 1e-20f ? sx : 1.0f);
        return {sx, sy};
    }
};

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
/// Moves `current` towards `target` by at most `maxDelta`, landing exactly on it.
inline float MoveTowards(float current, float target, float maxDelta) {
    // Testing the remaining distance first prevents overshoot: 4 towards 5 by 2 returns 5, 0
    // towards 5 by 2 returns 2.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace hw
