#pragma once
// Plug-in points for the modules the core does not know (input, physics, animation, render):
// a System runs at its phase of every frame, a listener hears about objects leaving play.

namespace hw {

class Engine;
class GameObject;
class Component;
class Scene;

/// Where a system runs within Engine::Step (see Engine.h for the whole frame order).
enum class FramePhase {
    Input,       // input sampled, UI pointer events dispatched (before scheduled calls)
    Physics,     // after Update: transforms synced, trigger enter/stay callbacks
    Animation,   // after timed sequences: tweens and skeletal animations, completion callbacks
    Render,      // after LateUpdate
    EndOfFrame,  // after render, before deferred frees
};
inline constexpr int kFramePhaseCount = 5;

class System {
  public:
    virtual ~System() = default;
    virtual void Run(Engine& engine) = 0;
};

/// Notifications for modules that keep their own tables (e.g. physics drops the colliders of
/// an object that left play). Called synchronously, inside the change.
class EngineListener {
  public:
    virtual ~EngineListener() = default;
    /// The object was destroyed (already out of play, handles empty; memory freed at frame end).
    virtual void OnObjectDestroyed(GameObject& go) { (void)go; }
    /// activeInHierarchy of `go` changed (reported for each object of a subtree that changed).
    virtual void OnActiveChanged(GameObject& go, bool active) { (void)go, (void)active; }
    /// A single component was destroyed (not reported for components of a destroyed object).
    virtual void OnComponentDestroyed(Component& c) { (void)c; }
    /// A scene finished loading and its objects are in play.
    virtual void OnSceneLoaded(Scene& scene) { (void)scene; }
};

}  // namespace hw
