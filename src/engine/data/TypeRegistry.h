#pragma once
// TypeRegistry: every component type that authored documents may name, with its JSON name and
// its authored fields, plus the structs, enum names and layer names those fields use. Each
// layer fills it in one explicit function (RegisterCoreTypes, then the engine's and the game's),
// so what a document may contain is readable in one place:
//
//     r.Component<Mover>("Mover")
//         .Field("speed", &Mover::speed)        // default: the member initialiser
//         .Field("target", &Mover::target)      // Handle<GameObject>: "id" of the same document
//         .Alias("velocity", "speed");          // old key still accepted
//     r.Struct<AnimRecord>("AnimRecord").Field("name", &AnimRecord::name);
//     r.Enum<Facing>({{"left", Facing::Left}, {"right", Facing::Right}});
//
// Registered handle fields are also re-pointed automatically when a template is instantiated
// (see InstallRemapHook).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"

namespace hw {

class Engine;

/// One authored field of a component or struct; `obj` points at the owning C or S.
struct FieldInfo {
    std::string name;
    std::function<bool(void* obj, const json& value, ReadContext& ctx)> read;
    std::function<void(void* obj, const ReferenceRemap& remap)> remap;  // empty: no handles inside
};

/// Fields of a component or struct type, with old names kept as aliases.
struct FieldSet {
    std::vector<FieldInfo> fields;
    std::vector<std::pair<std::string, std::string>> aliases;  // old key -> field name
    const FieldInfo* Find(std::string_view key) const;
    bool hasHandles = false;
};

struct ComponentType : FieldSet {
    std::string name;
    std::type_index type = typeid(void);
    Component* (*add)(GameObject& go) = nullptr;
    /// The component as its registered type (nullptr when it is not one); the fields' `obj`.
    void* (*cast)(Component& c) = nullptr;
    /// Re-points every registered handle field of `c` (of exactly this type).
    void RemapFields(Component& c, const ReferenceRemap& remap) const;
};

struct StructType : FieldSet {
    std::string name;
    std::type_index type = typeid(void);
};

class TypeRegistry {
  public:
    TypeRegistry() = default;
    TypeRegistry(const TypeRegistry&) = delete;  // fields point back at the registry
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    template <class Owner>
    class Builder {
      public:
        /// Declares an authored field. The member may belong to a base class of Owner.
        template <class M, class C>
        Builder& Field(std::string key, M C::*member) {
            static_assert(std::is_base_of_v<C, Owner>, "member of another type");
            const TypeRegistry* reg = registry_;
            FieldInfo f;
            f.name = std::move(key);
            f.read = [member](void* obj, const json& value, ReadContext& ctx) {
                return FieldCodec<M>::Read(value, static_cast<Owner*>(obj)->*member, ctx);
            };
            if (FieldCodec<M>::HasHandles(*reg)) {
                f.remap = [member, reg](void* obj, const ReferenceRemap& m) {
                    FieldCodec<M>::Remap(static_cast<Owner*>(obj)->*member, m, *reg);
                };
                set_->hasHandles = true;
            }
            set_->fields.push_back(std::move(f));
            return *this;
        }
        /// Declares an authored field behind accessors, for components whose state must go
        /// through a setter (a collider re-sends its shape to the physics world). `get(owner)`
        /// gives the current value (the default), `set(owner, value)` applies a read value.
        /// Handles are not supported here: remapping needs a member to write into.
        template <class M, class Get, class Set>
        Builder& Property(std::string key, Get get, Set set) {
            FieldInfo f;
            f.name = std::move(key);
            f.read = [get, set](void* obj, const json& value, ReadContext& ctx) {
                Owner& owner = *static_cast<Owner*>(obj);
                M v = get(owner);
                if (!FieldCodec<M>::Read(value, v, ctx)) return false;
                set(owner, std::move(v));
                return true;
            };
            set_->fields.push_back(std::move(f));
            return *this;
        }
        /// An old key that still reads into `field`.
        Builder& Alias(std::string oldKey, std::string field) {
            set_->aliases.emplace_back(std::move(oldKey), std::move(field));
            return *this;
        }

      private:
        friend class TypeRegistry;
        Builder(TypeRegistry* r, FieldSet* s) : registry_(r), set_(s) {}
        TypeRegistry* registry_;
        FieldSet* set_;
    };

    /// Registers component type C under its JSON name (registering it again adds to it).
    template <class C>
    Builder<C> Component(std::string name) {
        static_assert(std::is_base_of_v<hw::Component, C>, "C must be a Component");
        static_assert(std::is_default_constructible_v<C>,
                      "a loaded component is default-constructed");
        ComponentType& t = AddComponentType(typeid(C), std::move(name));
        t.add = [](GameObject& go) -> hw::Component* { return go.AddComponent<C>(); };
        t.cast = [](hw::Component& c) -> void* { return dynamic_cast<C*>(&c); };
        return Builder<C>(this, &t);
    }

    /// Registers a plain struct used as a field (or list element). Register it before the
    /// components that use it, so their handle remapping knows what is inside.
    template <class S>
    Builder<S> Struct(std::string name) {
        static_assert(std::is_default_constructible_v<S>, "a loaded struct is default-constructed");
        return Builder<S>(this, &AddStructType(typeid(S), std::move(name)));
    }

    /// Names for the values of enum E (a number is accepted too).
    template <class E>
    void Enum(std::initializer_list<std::pair<const char*, E>> names) {
        static_assert(std::is_enum_v<E>);
        auto& table = enums_[typeid(E)];
        for (const auto& [n, v] : names) table.emplace_back(n, static_cast<int64_t>(v));
    }

    /// Names a layer (0..31) so documents can write "layer": "Walker".
    void Layer(std::string name, int layer);
    /// The layer of that name, or -1.
    int FindLayer(std::string_view name) const;

    const ComponentType* FindComponent(std::string_view name) const;
    const ComponentType* FindComponent(std::type_index type) const;
    const StructType* FindStruct(std::type_index type) const;
    bool EnumFromName(std::type_index type, std::string_view name, int64_t& value,
                      std::string& known) const;
    /// In registration order (for tests and tools that loop over every type).
    const std::vector<std::unique_ptr<ComponentType>>& components() const { return components_; }

    /// Makes every Instantiate on `engine` re-point the registered handle fields of the copy.
    /// The registry must outlive the engine or be uninstalled with RemoveRemapHook.
    void InstallRemapHook(Engine& engine) const;
    static void RemoveRemapHook(Engine& engine);
    /// The hook body: re-points `copy`'s registered handle fields (no-op for unregistered types).
    void RemapComponent(hw::Component& copy, const ReferenceRemap& remap) const;

  private:
    ComponentType& AddComponentType(std::type_index type, std::string name);
    StructType& AddStructType(std::type_index type, std::string name);

    std::vector<std::unique_ptr<ComponentType>> components_;
    std::unordered_map<std::string, ComponentType*> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
    std::vector<std::unique_ptr<StructType>> structs_;
    std::unordered_map<std::type_index, StructType*> structByType_;
    std::unordered_map<std::type_index, std::vector<std::pair<std::string, int64_t>>> enums_;
    std::vector<std::pair<std::string, int>> layers_;
};

}  // namespace hw
