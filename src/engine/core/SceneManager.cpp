/*
 * Switches scenes at the end of a frame: LoadScene only stores an index, LoadSceneAsync only opens
 * a second scene, and EndOfFrame does the work. A synchronous load cancels an asynchronous one,
 * empties the active scene and runs the builder to its end. An asynchronous load feeds building_
 * one step per frame while the old scene stays active. Both then go through PutInPlay, which
 * activates the roots and tells the listeners.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"

namespace hw {

namespace {
// A builder that never reports completion would hang a synchronous load.
constexpr int kMaxBuildSteps = 1 << 20;
}  // namespace

// The active scene exists from the start, so activeScene() can dereference it before the first
// load.
SceneManager::SceneManager(Engine& engine)
    : engine_(engine),
      active_(std::make_unique<Scene>("Untitled", -1, Scene::State::Playing)),
      dontDestroy_(std::make_unique<Scene>("DontDestroyOnLoad", -1, Scene::State::Playing)),
      templates_(std::make_unique<Scene>("Templates", -1, Scene::State::Template)) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder,
                            int expectedSteps) {
    // At least 1, because EndOfFrame divides by expectedSteps.
    Entry e{buildIndex, std::move(name), std::move(builder), std::max(1, expectedSteps)};
    for (Entry& old : entries_)
        if (old.buildIndex == buildIndex) {
            old = std::move(e);
            return;
        }
    entries_.push_back(std::move(e));
}

const SceneManager::Entry* SceneManager::FindEntry(int buildIndex) const {
    for (const Entry& e : entries_)
        if (e.buildIndex == buildIndex) return &e;
    return nullptr;
}

bool SceneManager::IsRegistered(int buildIndex) const {
    return FindEntry(buildIndex) != nullptr;
}

void SceneManager::LoadScene(int buildIndex) {
    if (FindEntry(buildIndex) == nullptr) {
        spdlog::error("LoadScene: no scene with build index {}", buildIndex);
        return;
    }
    // The last call in a frame wins. The index was checked above and entries are not removed, so
    // EndOfFrame uses the entry without a null test.
    pendingLoad_ = buildIndex;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    const Entry* entry = FindEntry(buildIndex);
    if (entry == nullptr) {
        spdlog::error("LoadSceneAsync: no scene with build index {}", buildIndex);
        return nullptr;
    }
    if (building_ != nullptr) {
        spdlog::warn("LoadSceneAsync({}): a load is already in progress", buildIndex);
        return nullptr;
    }
    building_ = std::make_unique<Scene>(entry->name, buildIndex, Scene::State::Building);
    buildingEntry_ = entry;
    buildStep_ = 0;
    buildDone_ = false;
    asyncOp_ = std::make_shared<AsyncOperation>();
    return asyncOp_;
}

void SceneManager::DontDestroyOnLoad(GameObject& go) {
    if (go.destroyed()) return;
    GameObject& root = go.transform().root().gameObject();
    if (root.scene_ == dontDestroy_.get()) return;
    if (root.scene_ == templates_.get()) {
        spdlog::warn("DontDestroyOnLoad: '{}' is a template", root.name());
        return;
    }
    // Out of the old list before joining the new one; UnloadActive destroys whatever its scene
    // still lists.
    if (root.scene_ != nullptr) std::erase(root.scene_->roots_, &root);
    dontDestroy_->roots_.push_back(&root);
    Transform::SetSceneRecursive(root.transform(), dontDestroy_.get());
}

void SceneManager::CancelAsync() {
    if (building_ == nullptr) return;
    // A copy, so the loop does not depend on roots_ staying unchanged during Destroy.
    std::vector<GameObject*> roots = building_->roots_;
    for (GameObject* r : roots) engine_.Destroy(*r);
    engine_.FreeDestroyed();
    building_.reset();
    buildingEntry_ = nullptr;
    // isDone stays false, so a caller still holding the operation sees a load that never
    // completes.
    if (asyncOp_) asyncOp_->progress = 0;
    asyncOp_.reset();
}

void SceneManager::UnloadActive() {
    // OnDestroy callbacks may create objects in the dying scene; repeat until it is empty.
    for (int round = 0; round < 8 && !active_->roots_.empty(); ++round) {
        std::vector<GameObject*> roots = active_->roots_;
        for (GameObject* r : roots) engine_.Destroy(*r);
        engine_.FreeDestroyed();
    }
}

void SceneManager::PutInPlay() {
    active_->state_ = Scene::State::Playing;
    // Over the roots as built: Awake of one root may add roots (they activate on creation), and
    // may move its own root out of this scene (DontDestroyOnLoad), which must not make the loop
    // skip the root after it.
    const std::vector<GameObject*> built = active_->roots_;
    for (GameObject* root : built)
        if (!root->destroyed()) engine_.RefreshActive(*root);
    // By index with the size read afresh, so a listener may add another during the call.
    for (size_t i = 0; i < engine_.listeners_.size(); ++i)
        engine_.listeners_[i]->OnSceneLoaded(*active_);
}

void SceneManager::EndOfFrame() {
    if (pendingLoad_ >= 0) {
        const Entry* entry = FindEntry(pendingLoad_);
        // Cleared before any callback or builder runs, so a LoadScene made by one of them is kept
        // for the next frame end.
        pendingLoad_ = -1;
        CancelAsync();
        // The old scene goes first; while the new one builds it is already the active scene (so
        // CreateGameObject without a scene lands in it) but not in play yet.
        UnloadActive();
        active_ = std::make_unique<Scene>(entry->name, entry->buildIndex, Scene::State::Building);
        int step = 0;
        while (entry->builder && step < kMaxBuildSteps && entry->builder(*active_, step)) ++step;
        PutInPlay();
        return;
    }
    if (building_ == nullptr) return;
    if (!buildDone_) {
        bool more = buildingEntry_->builder && buildStep_ < kMaxBuildSteps &&
                    buildingEntry_->builder(*building_, buildStep_);
        ++buildStep_;
        buildDone_ = !more;
        float share =
            static_cast<float>(buildStep_) / static_cast<float>(buildingEntry_->expectedSteps);
        // With 4 expected steps the first gives 0.225. A build that takes longer than expected is
        // held at 0.89, so 0.9 is reached only when it is complete.
        asyncOp_->progress = buildDone_ ? 0.9f : std::min(0.9f * share, 0.89f);
    }
    if (buildDone_ && asyncOp_->allowSceneActivation) {
        // Taken out of the member first: once building_ is moved as well, Awake code in the new
        // scene can start another asynchronous load without its operation being overwritten. This
        // one is marked done only after PutInPlay.
        std::shared_ptr<AsyncOperation> op = std::move(asyncOp_);
        buildingEntry_ = nullptr;
        UnloadActive();
        active_ = std::move(building_);
        PutInPlay();
        op->progress = 1;
        op->isDone = true;
    }
}

}  // namespace hw
