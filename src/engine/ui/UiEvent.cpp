/*
 * Keeps one program-wide table from component type and method name to a callable, and runs
 * authored calls through it. Registering the same pair again replaces the callable, so a pair
 * occurs once. Each call resolves its target and method just before it runs, so an earlier call
 * can affect a later one.
 */
#include "engine/ui/UiEvent.h"

#include <typeinfo>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"

namespace hw {

namespace {

struct MethodEntry {
    std::type_index type;
    std::string name;
    bool (*isA)(Component&);
    UiMethod fn;
};

std::vector<MethodEntry>& Table() {
    static std::vector<MethodEntry> table;
    return table;
}

}  // namespace

void UiMethods::RegisterErased(std::type_index type, std::string name, bool (*isA)(Component&),
                               UiMethod fn) {
    for (MethodEntry& e : Table())
        if (e.type == type && e.name == name) {
            e.fn = std::move(fn);
            return;
        }
    Table().push_back({type, std::move(name), isA, std::move(fn)});
}

void UiMethods::Clear() {
    Table().clear();
}

// The result points into the table, so a later registration or Clear can invalidate it.
const UiMethod* UiMethods::Find(Component& target, std::string_view name) {
    const std::type_index own = typeid(target);
    for (const MethodEntry& e : Table())
        if (e.type == own && e.name == name) return &e.fn;
    for (const MethodEntry& e : Table())
        if (e.name == name && e.isA(target)) return &e.fn;
    return nullptr;
}

void InvokePersistentCalls(const std::vector<PersistentCall>& calls, const UiEventArg& value) {
    for (const PersistentCall& call : calls) {
        Component* target = call.target.Get();
        if (target == nullptr) continue;  // target destroyed: the call is dead, not an error
        const UiMethod* fn = UiMethods::Find(*target, call.method);
        if (fn == nullptr) {
            spdlog::warn("UI event: the target on '{}' has no method '{}'",
                         target->gameObject().name(), call.method);
            continue;
        }
        // A toggle switched on passes Bool true to a call without an argument, while a call
        // authored with 3 receives Int 3.
        const bool passValue = call.useEventValue && call.argument.kind == UiEventArg::Kind::None;
        // Copy: the method may destroy the registry entry's owner, never the table itself.
        UiMethod copy = *fn;
        copy(*target, passValue ? value : call.argument);
    }
}

}  // namespace hw
