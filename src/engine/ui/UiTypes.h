#pragma once
// Registration of the UI components' authored fields, so screens can be written as documents:
//
//   {"name": "Play", "components": [
//      {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
//       "anchoredPosition": [0, 240], "sizeDelta": [480, 160]},
//      {"type": "Image", "sprite": "ui/atlas.json#btn_play"},
//      {"type": "Button", "onClick": [{"target": "menu/MainMenu", "method": "Play"}]}]}
//
// Event fields (onClick, onValueChanged) are lists of persistent calls: "target" (a component
// reference "id/Type"), "method" (a name registered with UiMethods) and an optional
// "argument" (true/false, a number, a string, or an asset as {"kind": "path"} with a kind
// registered with UiAssetArguments, e.g. {"clip": "sounds/win.ogg"}; without it the method
// gets the event's value: the toggle's state or the slider's value).

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/data/AssetStore.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/UiEvent.h"

namespace hw {

class TypeRegistry;

/// Registers every UI component type (call after RegisterCoreTypes).
void RegisterUiTypes(TypeRegistry& registry);

/// The kinds of asset an event argument may name, by the key written in the document. The
/// module that owns an asset type registers it once: UiAssetArguments::Register<AudioClip>("clip").
class UiAssetArguments {
  public:
    /// Loads `ref` into `out` (kind Asset); false after reporting the problem to `ctx`.
    using Reader = std::function<bool(const json& ref, UiEventArg& out, ReadContext& ctx)>;

    template <class A>
    static void Register(std::string key) {
        RegisterErased(std::move(key), [](const json& j, UiEventArg& out, ReadContext& ctx) {
            AssetRef<A> ref;
            if (!FieldCodec<AssetRef<A>>::Read(j, ref, ctx)) return false;
            if (!ref) {
                ctx.Problem("an asset argument needs an asset path");
                return false;
            }
            out.kind = UiEventArg::Kind::Asset;
            out.s = ref.path();
            out.asset = ref.shared();
            out.assetType = typeid(A);
            return true;
        });
    }
    /// The reader for `key`, or null.
    static const Reader* Find(std::string_view key);
    /// The registered keys, comma-separated (for messages).
    static std::string Keys();

  private:
    static void RegisterErased(std::string key, Reader reader);
};

namespace codec {
/// An asset argument: an object with exactly one registered key.
bool ReadAssetArgument(const json& j, UiEventArg& out, ReadContext& ctx);
}  // namespace codec

template <>
struct FieldCodec<UiEventArg> : PlainCodec {
    static bool Read(const json& j, UiEventArg& out, ReadContext& ctx) {
        UiEventArg a;
        if (j.is_null()) {
        } else if (j.is_boolean()) {
            a.kind = UiEventArg::Kind::Bool;
            a.b = j.get<bool>();
        } else if (j.is_number_integer()) {
            a.kind = UiEventArg::Kind::Int;
            a.i = j.get<int64_t>();
            a.f = static_cast<double>(a.i);
        } else if (j.is_number()) {
            a.kind = UiEventArg::Kind::Float;
            a.f = j.get<double>();
        } else if (j.is_string()) {
            a.kind = UiEventArg::Kind::String;
            a.s = j.get<std::string>();
        } else if (j.is_object()) {
            if (!codec::ReadAssetArgument(j, a, ctx)) return false;
        } else {
            ctx.Problem("expected true/false, a number, a string or an asset {\"kind\": \"path\"}");
            return false;
        }
        out = std::move(a);
        return true;
    }
};

template <class... Args>
struct FieldCodec<UiEvent<Args...>> {
    static bool Read(const json& j, UiEvent<Args...>& out, ReadContext& ctx) {
        return FieldCodec<std::vector<PersistentCall>>::Read(j, out.persistentCalls, ctx);
    }
    static bool HasHandles(const TypeRegistry&) { return true; }
    static void Remap(UiEvent<Args...>& e, const ReferenceRemap& m, const TypeRegistry&) {
        e.Remap(m);
    }
};

}  // namespace hw
