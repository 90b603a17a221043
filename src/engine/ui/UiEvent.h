#pragma once
// UiEvent<Args...>: what a button click, a toggle change or a slider move raises. Two kinds of
// listeners, called in this order:
//  - persistent calls, authored in screen documents: a target component (a reference
//    "id/Type") and a method name looked up in UiMethods, with an optional fixed argument
//    (a star toggle bound to `_Rate` with its index, a button bound to a sound player with
//    the clip it plays);
//  - run-time listeners added by code (AddListener), which are not copied with the object
//    (their captures belong to the original).
// A listener may destroy or deactivate the very control that raised the event: the calls go
// on over a copy of the listener list, and persistent targets are reached through handles.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ReferenceRemap.h"

namespace hw {

/// The fixed argument of a persistent call; `kind` says which member is meaningful.
struct UiEventArg {
    enum class Kind : uint8_t { None, Bool, Int, Float, String, Asset };
    Kind kind = Kind::None;
    bool b = false;
    int64_t i = 0;
    double f = 0;
    std::string s;  // String: the text; Asset: the reference as written
    /// Asset: what the document loader loaded for the reference, of type `assetType`.
    std::shared_ptr<const void> asset;
    std::type_index assetType = typeid(void);

    /// The asset argument when it is an A, else null.
    template <class A>
    std::shared_ptr<const A> AssetAs() const {
        if (kind != Kind::Asset || assetType != std::type_index(typeid(A))) return nullptr;
        return std::static_pointer_cast<const A>(asset);
    }
};

/// What a registered method receives: the authored argument, or (for a method with a
/// dynamic argument) the value the control raised, converted to the same form.
using UiMethod = std::function<void(Component& target, const UiEventArg& arg)>;

/// Methods that persistent calls may name, per component type. The game registers its
/// handlers once next to its types: UiMethods::Register<SettingToggle>("_valueChanged", ...).
class UiMethods {
  public:
    template <class C>
    static void Register(std::string name, std::function<void(C&, const UiEventArg&)> fn) {
        RegisterErased(
            typeid(C), std::move(name),
            [](Component& c) { return dynamic_cast<C*>(&c) != nullptr; },
            [fn = std::move(fn)](Component& c, const UiEventArg& a) {
                fn(dynamic_cast<C&>(c), a);
            });
    }
    /// The method registered for the target's own type, else for a type it derives from
    /// (first registered first). nullptr when unknown.
    static const UiMethod* Find(Component& target, std::string_view name);
    /// Drops every registration (tests).
    static void Clear();

  private:
    static void RegisterErased(std::type_index type, std::string name, bool (*isA)(Component&),
                               UiMethod fn);
};

/// One authored listener.
struct PersistentCall {
    Handle<Component> target;
    std::string method;
    UiEventArg argument;        // Kind::None: the method gets the event's own value
    bool useEventValue = true;  // false: always pass `argument`, even when it is None
};

/// Invokes persistent calls; shared by every UiEvent arity.
void InvokePersistentCalls(const std::vector<PersistentCall>& calls, const UiEventArg& value);

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    /// Copies keep the authored calls only.
    UiEvent(const UiEvent& o) : persistentCalls(o.persistentCalls) {}
    UiEvent& operator=(const UiEvent& o) {
        persistentCalls = o.persistentCalls;
        listeners_.clear();
        return *this;
    }

    std::vector<PersistentCall> persistentCalls;

    void AddListener(Listener fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        if (!persistentCalls.empty()) {
            const std::vector<PersistentCall> calls = persistentCalls;
            InvokePersistentCalls(calls, ToArg(args...));
        }
        if (listeners_.empty()) return;
        const std::vector<Listener> copy = listeners_;
        for (const Listener& fn : copy) fn(args...);
    }

    void Remap(const ReferenceRemap& remap) {
        for (PersistentCall& c : persistentCalls) c.target = remap.Map(c.target);
    }

  private:
    static UiEventArg ToArg() { return {}; }
    static UiEventArg ToArg(bool v) {
        UiEventArg a;
        a.kind = UiEventArg::Kind::Bool;
        a.b = v;
        return a;
    }
    static UiEventArg ToArg(float v) {
        UiEventArg a;
        a.kind = UiEventArg::Kind::Float;
        a.f = v;
        return a;
    }
    std::vector<Listener> listeners_;
};

}  // namespace hw
