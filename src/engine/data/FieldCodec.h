#pragma once
// FieldCodec<T>: how an authored field of type T is read from JSON, whether it holds handles,
// and how those handles are re-pointed when a template is instantiated. Specialise it to add a
// kind of field:
//
//     template <> struct FieldCodec<MyType> {
//         static bool Read(const nlohmann::json& j, MyType& out, ReadContext& ctx);  // false:
//         reported static bool HasHandles(const TypeRegistry&) { return false; } static void
//         Remap(MyType&, const ReferenceRemap&, const TypeRegistry&) {}
//     };
//
// Contract of Read: on a bad value it calls ctx.Problem(...) once and leaves `out` unchanged
// (the component's member initialiser is the default). Class types without a specialisation
// are read as structs registered with TypeRegistry::Struct<T>().

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/ReferenceRemap.h"
#include "engine/data/ReadContext.h"

namespace hw {

using json = nlohmann::json;

// Non-template helpers behind the struct and enum codecs (defined in TypeRegistry.cpp, where
// the registry is complete).
namespace codec {
bool ReadStruct(const json& j, void* out, std::type_index type, ReadContext& ctx);
bool StructHasHandles(const TypeRegistry& r, std::type_index type);
void RemapStruct(void* obj, std::type_index type, const ReferenceRemap& m, const TypeRegistry& r);
/// Looks an enum name up in the registered table; false when the type has no table or the name is
/// unknown
/// (`known` then lists the accepted names, or stays empty without a table).
bool EnumFromName(const TypeRegistry& r, std::type_index type, std::string_view name,
                  int64_t& value, std::string& known);
/// Parses "#RRGGBB" or "#RRGGBBAA".
bool ParseHexColor(std::string_view text, Color& out);
/// "[i]" for the field path of a list element.
std::string IndexSuffix(size_t i);
bool ReadFloats(const json& j, float* out, size_t minCount, size_t maxCount, ReadContext& ctx,
                const char* expected);
}  // namespace codec

/// Registered struct (the fallback for class types).
template <class T, class Enable = void>
struct FieldCodec {
    static_assert(std::is_class_v<T> && std::is_default_constructible_v<T>,
                  "no FieldCodec for this field type: specialise FieldCodec<T> or register it with "
                  "Struct<T>()");
    static bool Read(const json& j, T& out, ReadContext& ctx) {
        return codec::ReadStruct(j, &out, typeid(T), ctx);
    }
    static bool HasHandles(const TypeRegistry& r) { return codec::StructHasHandles(r, typeid(T)); }
    static void Remap(T& v, const ReferenceRemap& m, const TypeRegistry& r) {
        codec::RemapStruct(&v, typeid(T), m, r);
    }
};

/// Plain values share the "no handles" half.
struct PlainCodec {
    static bool HasHandles(const TypeRegistry&) { return false; }
    template <class T>
    static void Remap(T&, const ReferenceRemap&, const TypeRegistry&) {}
};

template <>
struct FieldCodec<bool> : PlainCodec {
    static bool Read(const json& j, bool& out, ReadContext& ctx) {
        if (!j.is_boolean()) {
            ctx.Problem("expected true or false");
            return false;
        }
        out = j.get<bool>();
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    : PlainCodec {
    static bool Read(const json& j, T& out, ReadContext& ctx) {
        if (!j.is_number()) {
            ctx.Problem("expected an integer");
            return false;
        }
        double d = j.get<double>();
        if (j.is_number_float() && d != std::floor(d)) {
            ctx.Problem("expected an integer");
            return false;
        }
        if (j.is_number_unsigned()
                ? j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<T>::max())
                : (d < static_cast<double>(std::numeric_limits<T>::min()) ||
                   d > static_cast<double>(std::numeric_limits<T>::max()))) {
            ctx.Problem("number out of range");
            return false;
        }
        out = j.is_number_unsigned()  ? static_cast<T>(j.get<uint64_t>())
              : j.is_number_integer() ? static_cast<T>(j.get<int64_t>())
                                      : static_cast<T>(d);
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCodec {
    static bool Read(const json& j, T& out, ReadContext& ctx) {
        if (!j.is_number()) {
            ctx.Problem("expected a number");
            return false;
        }
        out = j.get<T>();
        return true;
    }
};

template <>
struct FieldCodec<std::string> : PlainCodec {
    static bool Read(const json& j, std::string& out, ReadContext& ctx) {
        if (!j.is_string()) {
            ctx.Problem("expected a string");
            return false;
        }
        out = j.get<std::string>();
        return true;
    }
};

/// Enums: by name when the registry has a name table for the type, or by number.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> : PlainCodec {
    static bool Read(const json& j, T& out, ReadContext& ctx) {
        if (j.is_string()) {
            int64_t v = 0;
            std::string known;
            if (!codec::EnumFromName(ctx.registry(), typeid(T), j.get_ref<const std::string&>(), v,
                                     known)) {
                ctx.Problem(known.empty() ? "expected a number (this enum has no names)"
                                          : "unknown value '" + j.get<std::string>() +
                                                "' (expected one of " + known + ")");
                return false;
            }
            out = static_cast<T>(v);
            return true;
        }
        if (j.is_number_integer()) {
            out = static_cast<T>(j.get<int64_t>());
            return true;
        }
        ctx.Problem("expected a name or a number");
        return false;
    }
};

template <>
struct FieldCodec<Vec2> : PlainCodec {
    static bool Read(const json& j, Vec2& out, ReadContext& ctx) {
        float v[2] = {0, 0};
        if (!codec::ReadFloats(j, v, 2, 2, ctx, "expected [x, y]")) return false;
        out = {v[0], v[1]};
        return true;
    }
};

template <>
struct FieldCodec<Vec3> : PlainCodec {
    static bool Read(const json& j, Vec3& out, ReadContext& ctx) {
        float v[3] = {0, 0, 0};
        if (!codec::ReadFloats(j, v, 2, 3, ctx, "expected [x, y] or [x, y, z]")) return false;
        out = {v[0], v[1], v[2]};
        return true;
    }
};

/// Colour: [r, g, b] or [r, g, b, a] with components 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> : PlainCodec {
    static bool Read(const json& j, Color& out, ReadContext& ctx) {
        if (j.is_string()) {
            Color c;
            if (!codec::ParseHexColor(j.get_ref<const std::string&>(), c)) {
                ctx.Problem("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
                return false;
            }
            out = c;
            return true;
        }
        float v[4] = {1, 1, 1, 1};
        if (!codec::ReadFloats(j, v, 3, 4, ctx,
                               "expected a colour [r, g, b(, a)] or \"#RRGGBB[AA]\""))
            return false;
        for (float f : v)
            if (f < 0 || f > 1) {
                ctx.Problem("colour components are 0..1");
                return false;
            }
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
};

/// References to an object of the same document: "id", "id/Child/Path", or "id/ComponentType"
/// for a component. null leaves the handle empty. The handle is written once the whole document
/// exists (forward references work); an unresolvable reference is reported then.
template <class T>
struct FieldCodec<Handle<T>> {
    static bool Read(const json& j, Handle<T>& out, ReadContext& ctx) {
        if (j.is_null()) {
            out = {};
            return true;
        }
        if (!j.is_string() || j.get_ref<const std::string&>().empty()) {
            ctx.Problem("expected a reference (an object id string)");
            return false;
        }
        Handle<T>* slot = &out;
        std::string typeName;
        if constexpr (!std::is_same_v<T, GameObject>) typeName = ctx.ComponentTypeName(typeid(T));
        ctx.Defer(j.get<std::string>(),
                  [slot, typeName](GameObject& go, Component* named) -> std::string {
                      if constexpr (std::is_same_v<T, GameObject>) {
                          *slot = named != nullptr ? named->gameObject().handle() : go.handle();
                          return {};
                      } else {
                          T* target = named != nullptr ? dynamic_cast<T*>(named)
                                                       : go.template GetComponent<T>();
                          if (target == nullptr)
                              return named != nullptr
                                         ? "referenced component is not a " + typeName
                                         : "referenced object has no " + typeName + " component";
                          *slot = Handle<T>(target);
                          return {};
                      }
                  });
        return true;
    }
    static bool HasHandles(const TypeRegistry&) { return true; }
    static void Remap(Handle<T>& h, const ReferenceRemap& m, const TypeRegistry&) { h = m.Map(h); }
};

/// Lists: a JSON array; a bad element is reported with its index and keeps its default.
template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const json& j, std::vector<T>& out, ReadContext& ctx) {
        if (!j.is_array()) {
            ctx.Problem("expected an array");
            return false;
        }
        // Built in place and moved: handles waiting for resolution point into this buffer,
        // and a vector move keeps its buffer.
        std::vector<T> items(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ReadContext::FieldScope scope(ctx.field, codec::IndexSuffix(i));
            FieldCodec<T>::Read(j[i], items[i], ctx);
        }
        out = std::move(items);
        return true;
    }
    static bool HasHandles(const TypeRegistry& r) { return FieldCodec<T>::HasHandles(r); }
    static void Remap(std::vector<T>& v, const ReferenceRemap& m, const TypeRegistry& r) {
        for (T& item : v) FieldCodec<T>::Remap(item, m, r);
    }
};

/// std::vector<bool> packs its bits, so its elements are read one by one through a bool.
template <>
struct FieldCodec<std::vector<bool>> : PlainCodec {
    static bool Read(const json& j, std::vector<bool>& out, ReadContext& ctx) {
        if (!j.is_array()) {
            ctx.Problem("expected an array");
            return false;
        }
        std::vector<bool> items(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ReadContext::FieldScope scope(ctx.field, codec::IndexSuffix(i));
            bool v = false;
            if (FieldCodec<bool>::Read(j[i], v, ctx)) items[i] = v;
        }
        out = std::move(items);
        return true;
    }
};

}  // namespace hw
