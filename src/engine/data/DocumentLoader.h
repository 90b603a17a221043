#pragma once
// DocumentLoader: builds scenes and prefabs from JSON documents (format: docs/scene-format.md).
//
//  - A prefab document is parsed once into a template (kept in the engine's template store,
//    never in play) and cached by path; it is never re-read, even when it failed to load.
//  - Instantiating a template goes through Engine::Instantiate: handles inside the copy are
//    re-pointed to the copy (registered handle fields automatically) and Awake runs only once
//    the whole copy exists.
//  - References between objects of one document are resolved after the whole document is
//    built, so they may point forwards or backwards and into placed prefabs.
// Every problem is one line in the LoadReport ("file: object: field: problem"); loading goes
// on with defaults. Paths (documents, prefabs) are relative to the loader's root (or a fallback
// root) and may not lead outside them. Every document keeps within the limits below, so a
// hostile one can neither exhaust the stack nor take minutes to build.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Handle.h"
#include "engine/core/SceneManager.h"
#include "engine/data/LoadReport.h"
#include "engine/data/ReadContext.h"

namespace hw {

/// The largest document file read.
inline constexpr uintmax_t kMaxDocumentBytes = uintmax_t(1) << 20;
/// The deepest chain of objects: children and the objects of placed prefabs count alike.
inline constexpr int kMaxDocumentDepth = 64;
/// The most objects one document builds, those of its placed prefabs included.
inline constexpr int kMaxDocumentObjects = 10000;

class AssetStore;
class Engine;
class GameObject;
class Scene;
class Transform;
class TypeRegistry;
class Component;
struct ComponentType;

class DocumentLoader {
  public:
    /// Installs the registry's remap hook on `engine`; the registry, the engine and the store
    /// must outlive the loader.
    DocumentLoader(Engine& engine, const TypeRegistry& registry, std::filesystem::path root,
                   AssetStore* assets = nullptr);
    ~DocumentLoader();
    DocumentLoader(const DocumentLoader&) = delete;
    DocumentLoader& operator=(const DocumentLoader&) = delete;

    const std::filesystem::path& root() const { return root_; }
    /// Folders tried, in order, for a document missing from the root (a level kept outside the
    /// assets folder still places the shipped prefabs).
    void SetFallbackRoots(std::vector<std::filesystem::path> roots) {
        fallbackRoots_ = std::move(roots);
    }

    /// The template of a prefab document (loaded on first use), or nullptr when it cannot be
    /// loaded. Problems are reported the first time only.
    GameObject* LoadTemplate(std::string_view path, LoadReport& report);
    /// The same for a file the caller chose (a level named on the command line), which may lie
    /// anywhere: one inside the root is the template of its relative path; one elsewhere is
    /// read as given, and what it names resolves in the loader's folders, then in its own
    /// folder and below.
    GameObject* LoadTemplateFile(const std::filesystem::path& file, LoadReport& report);
    /// A copy of the prefab under `parent` (or as a root of the active scene); nullptr when the
    /// prefab cannot be loaded (reported).
    GameObject* InstantiatePrefab(std::string_view path, Transform* parent, LoadReport& report);

    /// Builds every object of a scene document into `scene`, which must not be in play yet
    /// (a scene being built, or the template store). False when there was any problem.
    bool BuildScene(std::string_view path, Scene& scene, LoadReport& report);
    /// The same from text; `file` names it in problem lines.
    bool BuildSceneFromText(std::string_view text, std::string_view file, Scene& scene,
                            LoadReport& report);

    /// A SceneManager builder for a scene document (one step). Problems are logged, and kept in
    /// lastSceneReport() for the caller that wants to stop on them.
    SceneBuilder MakeSceneBuilder(std::string path);
    const LoadReport& lastSceneReport() const { return lastSceneReport_; }

    size_t templateCount() const { return templates_.size(); }

  private:
    struct Template {
        Handle<GameObject> root;
        std::unordered_map<std::string, std::vector<int>> ids;  // id -> child indices from root
        std::string error;
        bool building = false;
        int height = 0;       // levels of objects, the root's included
        int objectCount = 0;  // objects in one copy
        bool cut = false;     // objects were left out for being nested too deeply
        int cutFrom = 0;      // the depth its build started at
    };
    struct Build;

    /// Loads (once) and returns the cache entry; problems inside the document go to
    /// currentReport_, file-level failures are kept in Template::error for the caller.
    Template* GetTemplate(std::string_view path);
    bool ReadFile(const std::string& file, std::string& error, std::string& text);
    /// `depthProblem` is set when the text nests too deeply (its deep part is left out).
    static bool ParseDocument(std::string_view text, std::string& error, std::string& depthProblem,
                              nlohmann::json& out);
    std::vector<GameObject*> BuildRoots(const nlohmann::json& doc, Scene& scene, Build& b,
                                        bool single);
    GameObject* BuildObject(const nlohmann::json& node, Scene& scene, Transform* parent, Build& b,
                            const std::string& parentLabel);
    void BuildChildren(const nlohmann::json& list, Scene& scene, GameObject& parent, Build& b,
                       const std::string& label);
    /// Adds `count` objects to the document's tally; false (reported once) past the limit.
    bool CountObjects(Build& b, int count, const std::string& label);
    void RegisterId(Build& b, const std::string& id, GameObject& go, const std::string& label);
    void ReadComponent(const nlohmann::json& node, GameObject& go, Build& b,
                       const std::string& label);
    void ReadField(const ComponentType& type, Component& c, const std::string& key,
                   const nlohmann::json& value, Build& b);
    /// name, tag, layer, active, transform: shared by objects, placements and overrides.
    /// False when `key` is none of them.
    bool ApplyObjectKey(GameObject& go, const std::string& key, const nlohmann::json& value,
                        Build& b);
    void ApplyTransformKey(Transform& t, const std::string& key, const nlohmann::json& value,
                           Build& b);
    GameObject* PlacePrefab(const nlohmann::json& node, Scene& scene, Transform* parent, Build& b,
                            const std::string& label, const std::string& id);
    static GameObject* FindByIndices(GameObject& root, const std::vector<int>& indices);
    void ApplyOverrides(const nlohmann::json& overrides, GameObject& copy, const Template& tmpl,
                        Build& b, const std::string& label);
    bool ResolveRef(const std::string& ref, Build& b, GameObject*& go, Component*& named,
                    std::string& why);
    void ResolveReferences(Build& b);

    Engine& engine_;
    const TypeRegistry& registry_;
    std::filesystem::path root_;
    std::vector<std::filesystem::path> fallbackRoots_;
    AssetStore* assets_;
    std::map<std::string, std::unique_ptr<Template>> templates_;
    std::vector<std::unique_ptr<Template>> discarded_;           // replaced by a fuller build
    std::map<std::string, std::filesystem::path> outsideFiles_;  // template key -> file
    int depth_ = 0;    // objects on the path being built, across nested prefab builds
    int deepest_ = 0;  // the deepest level reached in the current template or document
    int cuts_ = 0;     // objects refused for their depth so far
    LoadReport lastSceneReport_;
    LoadReport scratchReport_;
    LoadReport* currentReport_ = &scratchReport_;  // where nested prefab loads report
};

}  // namespace hw
