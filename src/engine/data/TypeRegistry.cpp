/*
 * Keeps the tables that lead from C++ types and JSON names to component, struct, enum and layer
 * entries, and does the untyped half of field reading with them. Reading a struct finds its entry
 * by type, then a field for each JSON key, and hands the value to that field's read function. For
 * a copied component, the installed hook finds the entry by runtime type and re-points its handle
 * fields. Types must be registered before they are looked up, and the registry must outlive its
 * installed hook.
 */
#include "engine/data/TypeRegistry.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace hw {

const FieldInfo* FieldSet::Find(std::string_view key) const {
    for (const FieldInfo& f : fields)
        if (f.name == key) return &f;
    // Reached only when no current field has this name, so real names win over aliases. The target
    // is looked up as a key again, so aliases may chain but must not form a loop.
    for (const auto& [oldKey, field] : aliases)
        if (oldKey == key) return Find(field);
    return nullptr;
}

void ComponentType::RemapFields(Component& c, const ReferenceRemap& remap) const {
    if (!hasHandles) return;
    // The remap functions take an untyped pointer, so it has to come from this type's own cast
    // rather than from the component's address.
    void* obj = cast(c);
    if (obj == nullptr) return;
    for (const FieldInfo& f : fields)
        if (f.remap) f.remap(obj, remap);
}

ComponentType& TypeRegistry::AddComponentType(std::type_index type, std::string name) {
    if (auto it = byType_.find(type); it != byType_.end()) {
        HW_ASSERT(it->second->name == name, "a component type is registered under two names");
        return *it->second;
    }
    // On a clash the first type keeps the name: a second "Door" is entered as "Door#duplicate",
    // and documents that say "Door" still get the first.
    if (!HW_ASSERT(byName_.count(name) == 0, "two component types share one JSON name"))
        name += "#duplicate";
    auto t = std::make_unique<ComponentType>();
    t->name = name;
    t->type = type;
    // The entry lives on the heap and does not move with its unique_ptr, so the maps and the
    // returned reference can point at it while the list grows.
    ComponentType* raw = t.get();
    components_.push_back(std::move(t));
    byName_[raw->name] = raw;
    byType_[type] = raw;
    return *raw;
}

StructType& TypeRegistry::AddStructType(std::type_index type, std::string name) {
    // Registering a struct again returns the existing entry and ignores the new name.
    if (auto it = structByType_.find(type); it != structByType_.end()) return *it->second;
    auto t = std::make_unique<StructType>();
    t->name = std::move(name);
    t->type = type;
    StructType* raw = t.get();
    structs_.push_back(std::move(t));
    structByType_[type] = raw;
    return *raw;
}

void TypeRegistry::Layer(std::string name, int layer) {
    if (!HW_ASSERT(layer >= 0 && layer <= 31, "layer must be 0..31")) return;
    for (auto& [n, l] : layers_)
        if (n == name) {
            // A repeated name takes the new number instead of adding a second entry.
            l = layer;
            return;
        }
    layers_.emplace_back(std::move(name), layer);
}

int TypeRegistry::FindLayer(std::string_view name) const {
    for (const auto& [n, l] : layers_)
        if (n == name) return l;
    // Cannot be mistaken for a layer, since Layer() accepts only 0 to 31.
    return -1;
}

const ComponentType* TypeRegistry::FindComponent(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* TypeRegistry::FindComponent(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const StructType* TypeRegistry::FindStruct(std::type_index type) const {
    auto it = structByType_.find(type);
    return it == structByType_.end() ? nullptr : it->second;
}

bool TypeRegistry::EnumFromName(std::type_index type, std::string_view name, int64_t& value,
                                std::string& known) const {
    auto it = enums_.find(type);
    if (it == enums_.end()) return false;
    for (const auto& [n, v] : it->second)
        if (n == name) {
            value = v;
            return true;
        }
    // Appends to `known`, so the caller passes it in empty; names Idle and Run give "Idle, Run".
    for (const auto& entry : it->second) known += (known.empty() ? "" : ", ") + entry.first;
    return false;
}

void TypeRegistry::RemapComponent(hw::Component& copy, const ReferenceRemap& remap) const {
    // typeid gives the object's runtime class, and the match is exact: a component whose own class
    // is not registered is left as it is.
    if (const ComponentType* t = FindComponent(typeid(copy))) t->RemapFields(copy, remap);
}

void TypeRegistry::InstallRemapHook(Engine& engine) const {
    engine.SetRemapHook(
        [](hw::Component& copy, const ReferenceRemap& remap, const void* user) {
            // The lambda captures nothing; the registry arrives through `user`, the `this` passed
            // below.
            static_cast<const TypeRegistry*>(user)->RemapComponent(copy, remap);
        },
        this);
}

void TypeRegistry::RemoveRemapHook(Engine& engine) {
    engine.SetRemapHook(nullptr, nullptr);
}

// ---- ReadContext and the non-template halves of the codecs ---------------------------------

void ReadContext::Defer(std::string ref,
                        std::function<std::string(GameObject&, Component*)> assign) {
    if (pending == nullptr || owner == nullptr) {
        Problem("reference '" + ref + "' cannot be resolved here");
        return;
    }
    // The object and field path are copied now, because both will have changed by the time the
    // reference is resolved.
    pending->push_back(
        {Handle<Component>(owner), fieldKey, std::move(ref), object, field, std::move(assign)});
}

std::string ReadContext::ComponentTypeName(std::type_index type) const {
    const ComponentType* t = registry_.FindComponent(type);
    return t != nullptr ? t->name : std::string("component");
}

namespace codec {

bool ReadStruct(const json& j, void* out, std::type_index type, ReadContext& ctx) {
    const StructType* st = ctx.registry().FindStruct(type);
    if (st == nullptr) {
        ctx.Problem("field type is not registered (programmer error)");
        return false;
    }
    if (!j.is_object()) {
        ctx.Problem("expected an object");
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Opened before the lookup so that an unknown key is reported with its full path too.
        ReadContext::FieldScope scope(ctx.field, "." + it.key());
        const FieldInfo* f = st->Find(it.key());
        if (f == nullptr) {
            ctx.Problem("unknown field");
            continue;
        }
        // The result is ignored: the codec has already reported a bad value, and the other keys
        // are still read. The struct therefore counts as read even when some of its fields kept
        // their defaults.
        f->read(out, it.value(), ctx);
    }
    return true;
}

bool StructHasHandles(const TypeRegistry& r, std::type_index type) {
    const StructType* st = r.FindStruct(type);
    HW_ASSERT(st != nullptr, "register a struct before the fields that use it");
    return st != nullptr && st->hasHandles;
}

void RemapStruct(void* obj, std::type_index type, const ReferenceRemap& m, const TypeRegistry& r) {
    const StructType* st = r.FindStruct(type);
    if (st == nullptr) return;
    for (const FieldInfo& f : st->fields)
        if (f.remap) f.remap(obj, m);
}

bool EnumFromName(const TypeRegistry& r, std::type_index type, std::string_view name,
                  int64_t& value, std::string& known) {
    return r.EnumFromName(type, name, value, known);
}

bool ParseHexColor(std::string_view text, Color& out) {
    // Also rejects empty text before text[0] is touched. The longer form has eight digits, which
    // exactly fill the 32 bits of v.
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    uint32_t v = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        char ch = text[i];
        int d = ch >= '0' && ch <= '9'   ? ch - '0'
                : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                         : -1;
        if (d < 0) return false;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    // Without alpha digits the colour is opaque: "#FF8000" gives 0xFF8000, then 0xFF8000FF.
    if (text.size() == 7) v = (v << 8) | 0xFF;
    out = Color::FromHex(v);
    return true;
}

std::string IndexSuffix(size_t i) {
    std::string s = "[";
    s += std::to_string(i);
    s += ']';
    return s;
}

bool ReadFloats(const json& j, float* out, size_t minCount, size_t maxCount, ReadContext& ctx,
                const char* expected) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        ctx.Problem(expected);
        return false;
    }
    // All elements are checked before the first write, so a bad one leaves `out` untouched.
    for (const json& e : j)
        if (!e.is_number()) {
            ctx.Problem(expected);
            return false;
        }
    // Slots past the array's end keep the caller's preset: [1, 2] read for a Vec3 leaves z at 0,
    // and a three-part colour keeps alpha 1.
    for (size_t i = 0; i < j.size(); ++i) out[i] = j[i].get<float>();
    return true;
}

}  // namespace codec

}  // namespace hw
