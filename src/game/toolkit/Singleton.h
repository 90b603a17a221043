#pragma once
// Base of the scene managers of which a scene holds exactly one. `T::instance()` finds the live
// T on demand and caches it; it never creates one. The cache holds a handle, so once the object
// is destroyed (e.g. its scene was reloaded) the next call searches again and finds the new one.
//
//     class SoundManager : public Singleton<SoundManager> { ... };
//     SoundManager::instance()->PlaySfx(clip);   // nullptr when no active one exists

#include "engine/core/Engine.h"

template <class T>
class Singleton : public hw::ComponentT<T> {
  public:
    /// The live T: the cached one while its object exists (even if it was deactivated since),
    /// else the first active T in the loaded scenes, else nullptr. Searches only on a miss.
    static T* instance() {
        if (T* cached = _instance.Get()) return cached;
        hw::Engine* engine = hw::Engine::CurrentOrNull();
        T* found = engine != nullptr ? engine->FindObjectOfType<T>() : nullptr;
        _instance = hw::Handle<T>(found);
        return found;
    }

  private:
    static inline hw::Handle<T> _instance;
};
