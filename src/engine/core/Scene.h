#pragma once
// A scene: an ordered list of root objects. The engine keeps the active scene, the scene of
// objects kept across loads (DontDestroyOnLoad), a scene being built by an asynchronous load,
// and the template store, whose objects are never in play: they get no lifecycle, no updates
// and no look-ups, and exist only to be instantiated.

#include <string>
#include <vector>

namespace hw {

class GameObject;

class Scene {
  public:
    enum class State {
        Building,  // being built; objects wait for activation
        Playing,   // loaded and in play
        Template,  // the template store
    };
    Scene(std::string name, int buildIndex, State state)
        : name_(std::move(name)), buildIndex_(buildIndex), state_(state) {}

    const std::string& name() const { return name_; }
    /// Build index (0 loading scene, 1 game scene); -1 for engine-made scenes.
    int buildIndex() const { return buildIndex_; }
    State state() const { return state_; }
    bool inPlay() const { return state_ == State::Playing; }
    bool isLoaded() const { return state_ == State::Playing; }
    /// Root objects in order, including destroyed ones not yet freed (check destroyed()).
    const std::vector<GameObject*>& roots() const { return roots_; }
    /// Live root objects in order.
    void GetRootGameObjects(std::vector<GameObject*>& out) const;
    int rootCount() const;

  private:
    friend class Engine;
    friend class SceneManager;
    friend class Transform;
    std::string name_;
    int buildIndex_;
    State state_;
    std::vector<GameObject*> roots_;
};

}  // namespace hw
