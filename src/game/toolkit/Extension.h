#pragma once
// Small helpers shared by game code: number formatting, pitch jitter, hierarchy walks and a
// few geometry helpers. Header-only (the toolkit is templates), main thread only.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "game/toolkit/Pair.h"

class Extension {
  public:
    /// Scale factor of the (unported) waveform painter; kept for completeness.
    static inline float error = 1.0f;

    /// `number` zero-filled to `stringlength` digits; the sign is put in front and does not
    /// count: (5,2) "05", (123,2) "123", (-5,2) "-05". Works for the most negative int too.
    static std::string ConvertToStt(int number, int stringlength = 4) {
        int64_t v = number;
        std::string digits = std::to_string(v < 0 ? -v : v);
        if (static_cast<int>(digits.size()) < stringlength)
            digits.insert(0, static_cast<size_t>(stringlength) - digits.size(), '0');
        return v < 0 ? "-" + digits : digits;
    }

    /// The integer with "." as thousands separator: 1200000 -> "1.200.000".
    static std::string AddDot(int64_t number) {
        uint64_t mag =
            number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
        std::string digits = std::to_string(mag);
        std::string out;
        out.reserve(digits.size() + digits.size() / 3 + 1);
        for (size_t i = 0; i < digits.size(); ++i) {
            if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back('.');
            out.push_back(digits[i]);
        }
        return number < 0 ? "-" + out : out;
    }

    /// Sets the source's pitch to a uniform value in [1 - range, 1 + range] from the engine's
    /// generator; a null source is ignored. Any type with SetPitch(float) or a `pitch` field.
    template <class Source>
    static void SetRandonPitch(Source* source, float range = 0.05f) {
        if (source == nullptr) return;
        hw::Engine* engine = hw::Engine::CurrentOrNull();
        if (engine == nullptr) return;
        float p = engine->random().Range(1.0f - range, 1.0f + range);
        if constexpr (requires { source->SetPitch(p); })
            source->SetPitch(p);
        else
            source->pitch = p;
    }
    /// Handle form: a destroyed source is ignored.
    template <class Source>
    static void SetRandonPitch(const hw::Handle<Source>& source, float range = 0.05f) {
        SetRandonPitch(source.Get(), range);
    }

    /// (cos a, sin a) for `angle` in degrees.
    static hw::Vec2 AngleToDirection(float angle) {
        float a = angle * 0.017453292f;
        return {std::cos(a), std::sin(a)};
    }
    static hw::Vec3 AngleToDirection3D(float angle) { return {AngleToDirection(angle), 0}; }
    /// `fromVector` rotated counter-clockwise by `angle` degrees.
    static hw::Vec2 GetVectorFromAngle(hw::Vec2 fromVector, float angle) {
        float a = angle * hw::kDeg2Rad, c = std::cos(a), s = std::sin(a);
        return {fromVector.x * c - fromVector.y * s, fromVector.x * s + fromVector.y * c};
    }
    /// from < v <= to.
    static bool Inside(float v, float from, float to) { return from < v && v <= to; }
    /// The target's position strictly inside the axis-aligned area.
    static bool IsInsideArea(const hw::Transform& target, hw::Vec2 areaCenter, hw::Vec2 areaSize) {
        hw::Vec3 p = target.position();
        return std::fabs(p.x - areaCenter.x) < std::fabs(areaSize.x) / 2 &&
               std::fabs(p.y - areaCenter.y) < std::fabs(areaSize.y) / 2;
    }

    static void LoadScene(int buildIndex) { hw::Engine::Current().scenes().LoadScene(buildIndex); }

    /// Sets the layer of the object and of all its descendants.
    static void SetLayerToEntireObject(hw::GameObject& target, int layer) {
        target.SetLayer(layer);
        for (hw::Transform* c : target.transform().children())
            SetLayerToEntireObject(c->gameObject(), layer);
    }

    /// The object's own T, else the first depth-first through the children, inactive included.
    template <class T>
    static T* GetComponentEvenInHiddenChildren(const hw::Transform& transform) {
        return transform.gameObject().GetComponentInChildren<T>(true);
    }
    /// The T of the object and of every descendant (at most one per object), pre-order.
    template <class T>
    static std::vector<T*> GetComponentsInAllChildren(const hw::Transform& transform) {
        std::vector<T*> out;
        CollectFirst(transform, out);
        return out;
    }
    /// The T on the component's object, else on the nearest ancestor; nullptr for null.
    template <class T>
    static T* GetTInParent(const hw::Component* component) {
        return component ? component->gameObject().GetComponentInParent<T>(true) : nullptr;
    }

    template <class T>
    static void Swap(std::vector<T>& list, size_t indexA, size_t indexB) {
        if (indexA < list.size() && indexB < list.size()) std::swap(list[indexA], list[indexB]);
    }
    template <class T>
    static std::vector<T> ToReverseArray(const std::vector<T>& list) {
        return std::vector<T>(list.rbegin(), list.rend());
    }
    /// True when a non-empty element equals `item` (null pointers and empty handles never match).
    template <class T>
    static bool Contains(const std::vector<T>& array, const T& item) {
        for (const T& e : array) {
            if constexpr (std::is_pointer_v<T>) {
                if (e == nullptr) continue;
            } else if constexpr (requires { e.Get(); }) {
                if (!e) continue;
            }
            if (e == item) return true;
        }
        return false;
    }
    /// First pair whose t1 equals `v`, or nullptr.
    template <class T1, class T2, class V>
    static const Pair<T1, T2>* Get(const std::vector<Pair<T1, T2>>& list, const V& v) {
        for (const auto& p : list)
            if (p.t1 == v) return &p;
        return nullptr;
    }

  private:
    template <class T>
    static void CollectFirst(const hw::Transform& t, std::vector<T*>& out) {
        if (T* c = t.gameObject().GetComponent<T>()) out.push_back(c);
        for (const hw::Transform* child : t.children())
            if (!child->gameObject().destroyed()) CollectFirst(*child, out);
    }
};
