#pragma once
// Scenes by build index. The app registers one builder per index; a builder is called with
// step 0, 1, 2, ... and returns true while it has more steps, so an asynchronous load spreads
// the build over frames (one step per frame) while a synchronous load runs all steps at once.
// Objects a builder creates wait (no lifecycle, invisible to look-ups) until the scene is
// activated; then Awake/OnEnable run for the whole scene, roots in order. Builders create
// objects with Engine::CreateGameObjectIn(scene, ...) or InstantiateInScene: during an
// asynchronous build the active scene is still the old one.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace hw {

class Engine;
class GameObject;

using SceneBuilder = std::function<bool(Scene& scene, int step)>;

/// Progress of LoadSceneAsync. progress runs 0..0.9 while building, stays at 0.9 while
/// allowSceneActivation is false, and is 1 (isDone) once the scene is active.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager {
  public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    /// `expectedSteps` only scales the progress figure of asynchronous loads.
    void Register(int buildIndex, std::string name, SceneBuilder builder, int expectedSteps = 1);
    bool IsRegistered(int buildIndex) const;

    /// At the end of this frame: destroys every object of the active scene (objects kept by
    /// DontDestroyOnLoad stay), builds scene `buildIndex` and puts it in play. Unknown index:
    /// logged, nothing happens. Cancels an asynchronous load in progress.
    void LoadScene(int buildIndex);
    /// Builds one step per frame (at frame end); switches at the end of the frame in which the
    /// build is complete and allowSceneActivation is true. Unknown index: logged, null.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    Scene& activeScene() { return *active_; }
    Scene& dontDestroyScene() { return *dontDestroy_; }
    Scene& templateStore() { return *templates_; }
    /// Scenes searched by look-ups, in order: the active scene, then kept objects.
    Scene* loadedScene(int i) const {
        return i == 0 ? active_.get() : i == 1 ? dontDestroy_.get() : nullptr;
    }
    static constexpr int kLoadedSceneSlots = 2;

    /// Moves the object's root (with its subtree) to the scene that survives loads.
    void DontDestroyOnLoad(GameObject& go);

    /// Called by the engine at the end of each frame.
    void EndOfFrame();

  private:
    struct Entry {
        int buildIndex;
        std::string name;
        SceneBuilder builder;
        int expectedSteps;
    };
    const Entry* FindEntry(int buildIndex) const;
    void UnloadActive();
    void PutInPlay();
    void CancelAsync();

    Engine& engine_;
    std::vector<Entry> entries_;
    std::unique_ptr<Scene> active_, dontDestroy_, templates_;
    int pendingLoad_ = -1;
    // Asynchronous load in progress.
    std::unique_ptr<Scene> building_;
    const Entry* buildingEntry_ = nullptr;
    int buildStep_ = 0;
    bool buildDone_ = false;
    std::shared_ptr<AsyncOperation> asyncOp_;
};

}  // namespace hw
