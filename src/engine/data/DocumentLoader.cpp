/*
 * Turns JSON scene and prefab documents into game objects. Text is read and parsed, then
 * BuildRoots and BuildObject recurse over children, components and placed prefabs; references wait
 * in the Build and are resolved once that document's objects exist. A prefab is built as a
 * template in a separate store, cached under its normalized path, and each placement copies it and
 * applies its own keys to the copy. A mistake in one field or object is reported and skipped while
 * the rest goes on. Nested builds share depth_, deepest_, cuts_ and currentReport_, so a build
 * that borrows them has to leave them right for the outer one.
 */
#include "engine/data/DocumentLoader.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/io/AssetFolders.h"
#include "engine/io/JsonText.h"
#include "engine/io/TextFile.h"

namespace hw {

using nlohmann::json;

// One document being built: its problem context, its ids and its references still waiting.
struct DocumentLoader::Build {
    Build(const TypeRegistry& r, LoadReport& report, std::string file, AssetStore* assets)
        : ctx(r, report, std::move(file), assets) {
        // The context points at this object's own list, so a copied Build would queue references
        // into the original's list; that is why copying is deleted below.
        ctx.pending = &pending;
    }
    Build(const Build&) = delete;
    Build& operator=(const Build&) = delete;

    // Moves the shared context and leaves it moved. Loops that report through ctx directly
    // therefore set object and field again on each pass.
    void Problem(const std::string& object, const std::string& field, std::string_view message) {
        ctx.object = object;
        ctx.field = field;
        ctx.Problem(message);
    }

    ReadContext ctx;
    // Holds ids of this document plus "placementId.innerId" entries for objects inside placed
    // prefabs. The first object to take an id keeps it.
    std::unordered_map<std::string, GameObject*> ids;
    std::vector<PendingReference> pending;
    int objects = 0;           // built so far, placed prefabs' objects included
    bool tooMany = false;      // the object limit was reported
    std::string depthProblem;  // the JSON text was cut for its nesting
};

namespace {

// Cache keys and report lines use this one spelling, so "a/../b.json" and "b.json" share a
// template.
std::string NormalizePath(std::string_view path) {
    return std::filesystem::path(std::string(path)).lexically_normal().generic_string();
}

// Keeps empty pieces: "a//b" gives "a", "", "b", and an empty string gives one empty piece. The
// result thus has at least one element, which callers rely on when they index the first or last
// segment.
std::vector<std::string> Split(std::string_view s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t pos = s.find(sep, start);
        out.emplace_back(
            s.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start));
        if (pos == std::string_view::npos) break;
        start = pos + 1;
    }
    return out;
}

// Joins the half-open range [begin, end) with "/"; an empty range gives an empty string. For {"a",
// "b", "tag"}, the range 0 to 2 gives "a/b".
std::string Join(const std::vector<std::string>& parts, size_t begin, size_t end) {
    std::string out;
    for (size_t i = begin; i < end; ++i) out += (i == begin ? "" : "/") + parts[i];
    return out;
}

// First live component of a registered type on `go`.
Component* FindComponentOf(GameObject& go, const ComponentType& type) {
    // Dead components may still be in the list, so liveness is tested before the cast.
    for (const auto& c : go.components())
        if (c->alive() && type.cast(*c) != nullptr) return c.get();
    return nullptr;
}

}  // namespace

DocumentLoader::DocumentLoader(Engine& engine, const TypeRegistry& registry,
                               std::filesystem::path root, AssetStore* assets)
    : engine_(engine), registry_(registry), root_(std::move(root)), assets_(assets) {
    // Done at construction, so the hook is in place before this loader instantiates any template.
    registry_.InstallRemapHook(engine_);
}

DocumentLoader::~DocumentLoader() = default;

// ---- files ----------------------------------------------------------------------------------

bool DocumentLoader::ReadFile(const std::string& file, std::string& error, std::string& text) {
    // Files registered by LoadTemplateFile are read from their stored absolute path and skip the
    // folder lookup; everything else goes through it.
    if (auto outside = outsideFiles_.find(file); outside != outsideFiles_.end())
        return ReadTextFile(outside->second, text, error, kMaxDocumentBytes);
    std::vector<std::filesystem::path> folders{root_};
    folders.insert(folders.end(), fallbackRoots_.begin(), fallbackRoots_.end());
    AssetFolders::Result where = AssetFolders(std::move(folders)).Resolve(file);
    if (where.status != AssetFolders::Status::Found) {
        error = where.error;
        return false;
    }
    return ReadTextFile(where.path, text, error, kMaxDocumentBytes);
}

// A false return means nothing usable was parsed and error says why. depthProblem is separate: it
// can be set on success too, and BuildRoots then reports it and still builds what remains.
bool DocumentLoader::ParseDocument(std::string_view text, std::string& error,
                                   std::string& depthProblem, json& out) {
    return ParseJsonCut(text, out, error, depthProblem);
}

// ---- templates ------------------------------------------------------------------------------

DocumentLoader::Template* DocumentLoader::GetTemplate(std::string_view path) {
    // Returns the cache entry for a prefab, building it on first use, often in the middle of
    // another document's build. The result is never null; callers must look at building, root and
    // cut before using it.
    std::string key = NormalizePath(path);
    // The level above the object that places the prefab. With depth_ at 3 this is 2, so the
    // template's root is built at level 3, the level the copy will take. Outside any object it is
    // 0.
    const int startDepth = std::max(depth_ - 1, 0);
    if (auto it = templates_.find(key); it != templates_.end()) {
        Template& cached = *it->second;
        // A template cut only because of how deep it was first placed is built again when
        // placed higher up (at most once per level, so this stays bounded); the cut copy stays
        // unused in the template store.
        if (cached.building || !cached.cut || cached.cutFrom <= startDepth) return &cached;
        // The entry is moved, not destroyed, so pointers to the old Template stay valid after it
        // leaves the map.
        discarded_.push_back(std::move(it->second));
        templates_.erase(it);
    }
    // Entries are held by unique_ptr, so t stays valid when nested prefabs add to the map during
    // the build.
    Template* t = templates_.emplace(key, std::make_unique<Template>()).first->second.get();
    t->building = true;  // a prefab that (indirectly) places itself finds this
    // The template's height is measured from where its build starts; the build may start
    // inside another document's objects, which count towards the depth limit too. When an
    // object places it, the copy's root takes that object's level.
    const int outerDepth = depth_, savedDeepest = deepest_, startCuts = cuts_;
    depth_ = deepest_ = startDepth;
    std::string text, depthProblem;
    json doc;
    if (ReadFile(key, t->error, text) && ParseDocument(text, t->error, depthProblem, doc)) {
        Build b(registry_, *currentReport_, key, assets_);
        b.depthProblem = depthProblem;
        // A separate Build gives the prefab its own id space and reference list; its references
        // resolve among its own objects before any copy is made.
        std::vector<GameObject*> roots = BuildRoots(doc, engine_.scenes().templateStore(), b, true);
        ResolveReferences(b);
        t->objectCount = b.objects;
        if (roots.empty()) {
            t->error = "the document has no object";
        } else {
            GameObject* root = roots.front();
            t->root = root->handle();
            // Inner ids as child-index paths, so they can be found again in any copy.
            for (const auto& [id, go] : b.ids) {
                std::vector<int> path;
                for (Transform* tr = &go->transform(); tr != &root->transform();
                     tr = tr->parent()) {
                    if (tr == nullptr) break;
                    path.push_back(tr->GetSiblingIndex());
                }
                std::reverse(path.begin(), path.end());
                t->ids.emplace(id, std::move(path));
            }
        }
    }
    // Cleared after a failed read or parse as well; otherwise later placements would be reported
    // as a prefab placing itself.
    t->building = false;
    // Number of levels the template spans: started at 2 with its deepest object at level 4, the
    // height is 2.
    t->height = deepest_ - startDepth;
    // cuts_ is a running count and is not restored here, so a cut in an inner prefab also marks
    // the templates being built around it.
    t->cut = cuts_ != startCuts;
    t->cutFrom = startDepth;
    // The outer document's depth must not include the template's own build; PlacePrefab adds the
    // copy's height when it really places one.
    deepest_ = savedDeepest;
    depth_ = outerDepth;
    return t;
}

GameObject* DocumentLoader::LoadTemplate(std::string_view path, LoadReport& report) {
    LoadReport* saved = currentReport_;
    // Prefabs placed inside this one report through currentReport_, so it has to be set before
    // GetTemplate and put back for an outer load afterwards.
    currentReport_ = &report;
    // Taken before GetTemplate adds the entry. A file that cannot be loaded gets its line on the
    // first request only; later requests just return null.
    bool fresh = templates_.count(NormalizePath(path)) == 0;
    Template* t = GetTemplate(path);
    currentReport_ = saved;
    if (t->root.Get() == nullptr && fresh) report.Add(NormalizePath(path), "-", "-", t->error);
    return t->root.Get();
}

GameObject* DocumentLoader::LoadTemplateFile(const std::filesystem::path& file,
                                             LoadReport& report) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path abs = fs::absolute(file, ec).lexically_normal();
    // Links are resolved on both sides before comparing, so a file reached by another route is
    // still recognised as lying under the root.
    const fs::path real = fs::weakly_canonical(abs, ec);
    const fs::path rootReal = fs::weakly_canonical(fs::absolute(root_, ec), ec);
    // A file under the root is loaded by its root-relative name, so it shares the cache entry with
    // placements that use that name. With root "data", "data/props/box.json" becomes
    // "props/box.json".
    if (!root_.empty() && !ec && IsWithin(real, rootReal))
        return LoadTemplate(real.lexically_relative(rootReal).generic_string(), report);
    // Outside the root the absolute path is the key, and ReadFile finds it in outsideFiles_.
    // Loading the same file again leaves the existing entry as it is.
    const std::string key = abs.generic_string();
    outsideFiles_.emplace(key, abs);
    // Its own folder joins the lookup while it is built (its placed prefabs are cached by
    // their names as usual).
    fallbackRoots_.push_back(abs.parent_path());
    GameObject* root = LoadTemplate(key, report);
    fallbackRoots_.pop_back();
    return root;
}

GameObject* DocumentLoader::InstantiatePrefab(std::string_view path, Transform* parent,
                                              LoadReport& report) {
    // Returns null when no template could be loaded; the report holds the reason unless an earlier
    // load already gave it. A null parent is passed on to the engine unchanged.
    GameObject* tmpl = LoadTemplate(path, report);
    return tmpl != nullptr ? engine_.Instantiate(*tmpl, parent) : nullptr;
}

// ---- scenes ---------------------------------------------------------------------------------

bool DocumentLoader::BuildScene(std::string_view path, Scene& scene, LoadReport& report) {
    // The normalized name is also the file name that appears in the report.
    std::string file = NormalizePath(path);
    std::string text, error;
    if (!ReadFile(file, error, text)) {
        report.Add(file, "-", "-", error);
        return false;
    }
    return BuildSceneFromText(text, file, scene, report);
}

bool DocumentLoader::BuildSceneFromText(std::string_view text, std::string_view file, Scene& scene,
                                        LoadReport& report) {
    // The report may already hold problems from earlier loads, so success is judged by whether
    // this call added any. False does not mean an empty scene: whatever could be built stays in
    // it.
    const size_t before = report.problems().size();
    if (!HW_ASSERT(!scene.inPlay(), "documents are built into a scene that is not in play yet")) {
        report.Add(file, "-", "-", "the target scene is already in play");
        return false;
    }
    json doc;
    std::string error, depthProblem;
    if (!ParseDocument(text, error, depthProblem, doc)) {
        report.Add(file, "-", "-", error);
        return false;
    }
    // The Build gets the report directly; currentReport_ serves the templates that are built along
    // the way.
    LoadReport* saved = currentReport_;
    currentReport_ = &report;
    Build b(registry_, report, std::string(file), assets_);
    b.depthProblem = std::move(depthProblem);
    BuildRoots(doc, scene, b, false);
    ResolveReferences(b);
    currentReport_ = saved;
    return report.problems().size() == before;
}

SceneBuilder DocumentLoader::MakeSceneBuilder(std::string path) {
    // The callable keeps a pointer to this loader, so the loader must outlive it. BuildScene's
    // result is dropped because lastSceneReport_, cleared for each run, keeps the problems.
    return [this, path = std::move(path)](Scene& scene, int) {
        lastSceneReport_.Clear();
        BuildScene(path, scene, lastSceneReport_);
        return false;  // the whole document is built in one step
    };
}

// ---- objects --------------------------------------------------------------------------------

std::vector<GameObject*> DocumentLoader::BuildRoots(const json& doc, Scene& scene, Build& b,
                                                    bool single) {
    // Accepts two shapes: a document that is itself one object, or one whose only key is
    // "objects", an array of roots. With single set, just the first array element is built.
    std::vector<GameObject*> roots;
    if (!b.depthProblem.empty()) b.Problem("-", "-", b.depthProblem);
    if (!doc.is_object()) {
        b.Problem("-", "-", "expected an object at the top of the document");
        return roots;
    }
    // Without "objects" the top level is read as an object node, so its keys are checked by
    // BuildObject instead of the loop below.
    if (!doc.contains("objects")) {
        if (GameObject* go = BuildObject(doc, scene, nullptr, b, "")) roots.push_back(go);
        return roots;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects") b.Problem("-", it.key(), "unknown field");
    const json& list = doc["objects"];
    if (!list.is_array()) {
        b.Problem("-", "objects", "expected an array");
        return roots;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        if (single && i > 0) {
            b.Problem("-", "objects", "a prefab has one root object; the others are ignored");
            break;
        }
        // BuildObject reports a node that is not an object under the caller's object and field, so
        // both are set for each element.
        b.ctx.object = "-";
        b.ctx.field = "objects[" + std::to_string(i) + "]";
        if (GameObject* go = BuildObject(list[i], scene, nullptr, b, "")) roots.push_back(go);
    }
    return roots;
}

// Reserves room before anything is created, all or nothing. A prefab of 40 objects with room for
// 30 is refused whole and adds nothing to the count, so a later single object can still fit. The
// limit is reported once per document.
bool DocumentLoader::CountObjects(Build& b, int count, const std::string& label) {
    if (b.objects + count <= kMaxDocumentObjects) {
        b.objects += count;
        return true;
    }
    if (!b.tooMany)
        b.Problem(label, "-",
                  "the document has more than " + std::to_string(kMaxDocumentObjects) +
                      " objects (placed prefabs' included); the rest are left out");
    b.tooMany = true;
    return false;
}

void DocumentLoader::RegisterId(Build& b, const std::string& id, GameObject& go,
                                const std::string& label) {
    if (id.empty()) return;
    // emplace leaves an existing entry alone, so references keep going to the first object with
    // that id.
    if (!b.ids.emplace(id, &go).second) b.Problem(label, "id", "duplicate id '" + id + "'");
}

// Builds one node and everything below it. Returns null when the node is left out; problems in
// single keys still return the object.
GameObject* DocumentLoader::BuildObject(const json& node, Scene& scene, Transform* parent, Build& b,
                                        const std::string& parentLabel) {
    if (!node.is_object()) {
        b.ctx.Problem("expected an object");  // the caller set object and field
        return nullptr;
    }
    std::string id;
    // A value that is not a string is passed over here and reported in the key loop below, where
    // the context names the field.
    if (auto it = node.find("id"); it != node.end() && it->is_string()) id = it->get<std::string>();
    std::string name = id.empty() ? "GameObject" : id;
    if (auto it = node.find("name"); it != node.end() && it->is_string())
        name = it->get<std::string>();
    // The label identifies the object in reports. An id stands alone; otherwise the parent's label
    // is prefixed, so an object named "Lid" under "chest" shows as "chest/Lid".
    const std::string label = !id.empty()           ? id
                              : parentLabel.empty() ? name
                                                    : parentLabel + "/" + name;
    // depth_ still counts only the ancestors here: a root arrives with 0 and becomes level 1, so
    // exactly kMaxDocumentDepth levels are allowed. The cuts_ increment tells an enclosing
    // template build that it is incomplete.
    if (depth_ >= kMaxDocumentDepth) {
        ++cuts_;
        b.Problem(label, "-",
                  "nested deeper than " + std::to_string(kMaxDocumentDepth) +
                      " levels of objects (children and placed prefabs count alike); left out");
        return nullptr;
    }
    // The destructor lowers depth_ on each way out of the function, including the early returns
    // below.
    struct Level {
        int& depth;
        explicit Level(int& d) : depth(++d) {}
        ~Level() { --depth; }
    } level(depth_);
    deepest_ = std::max(deepest_, depth_);
    // Branches off before the count, because PlacePrefab reserves the template's whole object
    // count, root included.
    if (node.contains("prefab")) return PlacePrefab(node, scene, parent, b, label, id);
    if (!CountObjects(b, 1, label)) return nullptr;

    GameObject& go = parent != nullptr ? engine_.CreateGameObject(name, parent)
                                       : engine_.CreateGameObjectIn(scene, name);
    // Registered before the children are built, so on a duplicate id the parent keeps it and the
    // descendant is reported.
    RegisterId(b, id, go, label);
    // nlohmann::json iterates keys in sorted order, not in the order written, so "children" are
    // built before "components" and "transform" is applied last.
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        const json& value = it.value();
        // Set on every pass, since building children or components has moved the context
        // elsewhere.
        b.ctx.object = label;
        b.ctx.field = key;
        if (key == "id") {
            if (!value.is_string()) b.ctx.Problem("expected a string");
        } else if (key == "components") {
            if (!value.is_array()) {
                b.ctx.Problem("expected an array");
                continue;
            }
            for (size_t i = 0; i < value.size(); ++i) {
                b.ctx.object = label;
                b.ctx.field = "components[" + std::to_string(i) + "]";
                ReadComponent(value[i], go, b, label);
            }
        } else if (key == "children") {
            BuildChildren(value, scene, go, b, label);
        } else if (!ApplyObjectKey(go, key, value, b)) {
            b.ctx.Problem("unknown field");
        }
    }
    return &go;
}

void DocumentLoader::BuildChildren(const json& list, Scene& scene, GameObject& parent, Build& b,
                                   const std::string& label) {
    if (!list.is_array()) {
        b.ctx.Problem("expected an array");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        b.ctx.object = label;
        b.ctx.field = "children[" + std::to_string(i) + "]";
        // The result is ignored: a child that fails has already been reported, and its siblings
        // are still built.
        BuildObject(list[i], scene, &parent.transform(), b, label);
    }
}

void DocumentLoader::ReadComponent(const json& node, GameObject& go, Build& b,
                                   const std::string& label) {
    if (!node.is_object()) {
        b.ctx.Problem("expected an object");
        return;
    }
    // The type is looked up first because iteration is sorted and would reach many fields before
    // "type".
    auto typeIt = node.find("type");
    if (typeIt == node.end() || !typeIt->is_string()) {
        b.ctx.Problem("missing \"type\"");
        return;
    }
    const std::string& typeName = typeIt->get_ref<const std::string&>();
    const ComponentType* type = registry_.FindComponent(typeName);
    if (type == nullptr) {
        b.ctx.Problem("unknown component type '" + typeName + "'");
        return;
    }
    // The component is added before its fields are read, so a bad field leaves it in place with
    // whatever its other fields set.
    Component* c = type->add(go);
    if (c == nullptr) return;
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (it.key() == "type") continue;
        b.ctx.object = label;
        b.ctx.field = typeName + "." + it.key();
        if (it.key() == "enabled") {
            if (it.value().is_boolean())
                c->SetEnabled(it.value().get<bool>());
            else
                b.ctx.Problem("expected true or false");
            continue;
        }
        ReadField(*type, *c, it.key(), it.value(), b);
    }
}

void DocumentLoader::ReadField(const ComponentType& type, Component& c, const std::string& key,
                               const json& value, Build& b) {
    // Aliases lead to the same FieldInfo, so its address serves as the field's identity when
    // waiting references are matched below.
    const FieldInfo* f = type.Find(key);
    if (f == nullptr) {
        b.ctx.Problem("unknown field");
        return;
    }
    // A field read again (an override, or a key and its alias) replaces what was there; its
    // waiting references would otherwise write into storage the new value has freed.
    if (f->remap)
        std::erase_if(b.pending, [&](const PendingReference& p) {
            return p.fieldKey == f && p.owner.Get() == &c;
        });
    // Owner and field key tie a reference queued during this read to its component. They are
    // cleared afterwards so that transform reads, which share the context, do not carry them.
    b.ctx.owner = &c;
    b.ctx.fieldKey = f;
    f->read(type.cast(c), value, b.ctx);
    b.ctx.owner = nullptr;
    b.ctx.fieldKey = nullptr;
}

// Returns false only when the key is not an object key, which callers report as an unknown field.
// A known key with a bad value is reported here and returns true, so it gets one message.
bool DocumentLoader::ApplyObjectKey(GameObject& go, const std::string& key, const json& value,
                                    Build& b) {
    if (key == "name" || key == "tag") {
        if (!value.is_string()) {
            b.ctx.Problem("expected a string");
        } else if (key == "name") {
            go.SetName(value.get<std::string>());
        } else {
            go.SetTag(value.get<std::string>());
        }
    } else if (key == "layer") {
        int layer = -1;
        if (value.is_string()) {
            layer = registry_.FindLayer(value.get_ref<const std::string&>());
            if (layer < 0) {
                b.ctx.Problem("unknown layer '" + value.get<std::string>() + "'");
                return true;
            }
        } else if (value.is_number_integer()) {
            // The range is checked in 64 bits before narrowing; 4294967296 would otherwise turn
            // into layer 0. Numbers with a fraction part, such as 3.0, are not integers to the
            // JSON library and are refused below.
            int64_t v = value.get<int64_t>();
            layer = v >= 0 && v <= 31 ? static_cast<int>(v) : -1;
        }
        if (layer < 0) {
            b.ctx.Problem("expected a layer name or a number 0..31");
            return true;
        }
        go.SetLayer(layer);
    } else if (key == "active") {
        if (value.is_boolean())
            go.SetActive(value.get<bool>());
        else
            b.ctx.Problem("expected true or false");
    } else if (key == "transform") {
        if (!value.is_object()) {
            b.ctx.Problem("expected an object");
            return true;
        }
        for (auto it = value.begin(); it != value.end(); ++it) {
            // Lengthens the reported field to a form such as "transform.position" while one key is
            // applied.
            ReadContext::FieldScope scope(b.ctx.field, "." + it.key());
            ApplyTransformKey(go.transform(), it.key(), it.value(), b);
        }
    } else {
        return false;
    }
    return true;
}

void DocumentLoader::ApplyTransformKey(Transform& t, const std::string& key, const json& value,
                                       Build& b) {
    if (key == "position") {
        // Reading starts from the current value, and the transform is written only if the read
        // succeeds.
        Vec3 p = t.localPosition();
        if (FieldCodec<Vec3>::Read(value, p, b.ctx)) t.SetLocalPosition(p);
    } else if (key == "rotation") {
        Vec3 e = t.localEulerAngles();
        // A single number turns about z and keeps x and y: 90 on angles (10, 20, 0) gives (10, 20,
        // 90).
        if (value.is_number()) {
            e.z = value.get<float>();
            t.SetLocalEulerAngles(e);
        } else if (value.is_array() && value.size() == 3 &&
                   FieldCodec<Vec3>::Read(value, e, b.ctx)) {
            // Only values that are not three-element arrays reach the message below; a
            // three-element array the codec refuses gets no second one from here.
            t.SetLocalEulerAngles(e);
        } else if (!value.is_array() || value.size() != 3) {
            b.ctx.Problem("expected degrees or [x, y, z] degrees");
        }
    } else if (key == "scale") {
        // One number scales all three axes, z included, while a pair sets x and y and keeps the
        // current z: [2, 3] on a z of 5 gives (2, 3, 5).
        if (value.is_number()) {
            float s = value.get<float>();
            t.SetLocalScale({s, s, s});
            return;
        }
        Vec3 s{1, 1, 1};
        if (value.is_array() && value.size() == 2) s.z = t.localScale().z;
        if (FieldCodec<Vec3>::Read(value, s, b.ctx)) {
            // Set again after the read, so the kept z holds whatever the codec wrote there.
            if (value.size() == 2) s.z = t.localScale().z;
            t.SetLocalScale(s);
        }
    } else {
        b.ctx.Problem("unknown field");
    }
}

// ---- prefab placement -----------------------------------------------------------------------

GameObject* DocumentLoader::PlacePrefab(const json& node, Scene& scene, Transform* parent, Build& b,
                                        const std::string& label, const std::string& id) {
    // The checks run before anything is created: path, self-placement, a usable root, depth, then
    // object count. A refusal at any of them leaves the scene without a partial copy.
    const json& pathValue = node["prefab"];
    if (!pathValue.is_string()) {
        b.Problem(label, "prefab", "expected a prefab path string");
        return nullptr;
    }
    const std::string path = pathValue.get<std::string>();
    std::filesystem::path relative;
    std::string why;
    // Refuses an unacceptable path before it can create a cache entry.
    if (!AssetFolders::Normalize(path, relative, why)) {
        b.Problem(label, "prefab", "cannot place prefab '" + path + "': " + why);
        return nullptr;
    }
    Template* t = GetTemplate(path);
    // An entry still being built can only be met from inside its own build, which means the prefab
    // contains itself.
    if (t->building) {
        b.Problem(label, "prefab",
                  "prefab '" + path + "' places itself (directly or through another prefab)");
        return nullptr;
    }
    GameObject* tmpl = t->root.Get();
    if (tmpl == nullptr) {
        b.Problem(label, "prefab", "cannot place prefab '" + path + "': " + t->error);
        return nullptr;
    }
    // This object is the copy's root: its levels start at the current depth.
    if (t->cut || depth_ - 1 + t->height > kMaxDocumentDepth) {
        ++cuts_;
        b.Problem(label, "prefab",
                  "cannot place prefab '" + path + "': its objects would be nested deeper than " +
                      std::to_string(kMaxDocumentDepth) + " levels");
        return nullptr;
    }
    deepest_ = std::max(deepest_, depth_ - 1 + t->height);
    // Charges the full size, nested prefabs included, so repeated placements cannot multiply past
    // the document's limit.
    if (!CountObjects(b, t->objectCount, label)) return nullptr;
    GameObject* copy = parent != nullptr ? engine_.Instantiate(*tmpl, parent)
                                         : engine_.InstantiateInScene(*tmpl, scene);
    if (copy == nullptr) return nullptr;
    RegisterId(b, id, *copy, label);
    // With placement id "door1", inner id "handle" becomes "door1.handle". Without a placement id
    // the inner ids stay out of reach of this document's references. An id already taken is kept
    // without a message.
    if (!id.empty())
        for (const auto& [inner, indices] : t->ids)
            if (GameObject* go = FindByIndices(*copy, indices)) b.ids.emplace(id + "." + inner, go);

    // Sorted order matters here: "active", "layer" and "name" run before "overrides", while "tag"
    // and "transform" run after it. A placement's own "transform" position therefore replaces one
    // that an override gave the copy's root.
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        b.ctx.object = label;
        b.ctx.field = key;
        if (key == "prefab") continue;
        if (key == "id") {
            if (!it.value().is_string()) b.ctx.Problem("expected a string");
        } else if (key == "overrides") {
            ApplyOverrides(it.value(), *copy, *t, b, label);
        } else if (key == "children") {
            BuildChildren(it.value(), scene, *copy, b, label);
        } else if (!ApplyObjectKey(*copy, key, it.value(), b)) {
            b.ctx.Problem("unknown field");
        }
    }
    return copy;
}

// An empty list gives the root itself; a step with no such child gives null. The indices hold only
// while the copy's children keep the template's order.
GameObject* DocumentLoader::FindByIndices(GameObject& root, const std::vector<int>& indices) {
    Transform* t = &root.transform();
    for (int i : indices) {
        t = t->GetChild(i);
        if (t == nullptr) return nullptr;
    }
    return &t->gameObject();
}

void DocumentLoader::ApplyOverrides(const json& overrides, GameObject& copy, const Template& tmpl,
                                    Build& b, const std::string& label) {
    if (!overrides.is_object()) {
        b.ctx.Problem("expected an object");
        return;
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::string& key = it.key();
        b.ctx.object = label;
        b.ctx.field = "overrides[" + key + "]";
        std::vector<std::string> segs = Split(key, '/');
        // "<target>/<ComponentType or transform>/<field>" or "<target>/<object field>".
        const size_t n = segs.size();
        // The segment before the field decides the form. "lid/transform/position" has target "lid"
        // and field "position"; "lid/tag" is an object field; "transform/position" leaves no
        // target and means the copy's root. A name that matches a component type is read as the
        // type.
        const bool onComponent = n >= 2 && (segs[n - 2] == "transform" ||
                                            registry_.FindComponent(segs[n - 2]) != nullptr);
        const size_t targetEnd = onComponent ? n - 2 : n - 1;
        GameObject* target = &copy;
        // An empty target, or a lone "" or ".", as in "./tag", stays on the copy's root.
        if (targetEnd > 0 && !(targetEnd == 1 && (segs[0].empty() || segs[0] == "."))) {
            // An inner id wins over a child of the same name. After an id, the remaining segments
            // are a path below that object; otherwise all target segments are a path below the
            // root.
            auto inner = tmpl.ids.find(segs[0]);
            if (inner != tmpl.ids.end()) {
                target = FindByIndices(copy, inner->second);
                if (target != nullptr && targetEnd > 1) {
                    Transform* child = target->transform().Find(Join(segs, 1, targetEnd));
                    target = child != nullptr ? &child->gameObject() : nullptr;
                }
            } else {
                Transform* child = copy.transform().Find(Join(segs, 0, targetEnd));
                target = child != nullptr ? &child->gameObject() : nullptr;
            }
        }
        if (target == nullptr) {
            b.ctx.Problem("no object '" + Join(segs, 0, targetEnd) + "' in the prefab");
            continue;
        }
        const std::string& field = segs[n - 1];
        if (!onComponent) {
            if (!ApplyObjectKey(*target, field, it.value(), b)) b.ctx.Problem("unknown field");
        } else if (segs[n - 2] == "transform") {
            ApplyTransformKey(target->transform(), field, it.value(), b);
        } else {
            // The lookup cannot fail here: onComponent is set and the segment is not "transform",
            // so it named a registered type above.
            const ComponentType& type = *registry_.FindComponent(segs[n - 2]);
            Component* c = FindComponentOf(*target, type);
            if (c == nullptr) {
                b.ctx.Problem("object '" + target->name() + "' has no " + type.name + " component");
                continue;
            }
            ReadField(type, *c, field, it.value(), b);
        }
    }
}

// ---- references -----------------------------------------------------------------------------

bool DocumentLoader::ResolveRef(const std::string& ref, Build& b, GameObject*& go,
                                Component*& named, std::string& why) {
    // The first segment must be an id, later ones are child names, and the last may name a
    // component. Ids with a dot, such as "door1.handle", stay whole because only "/" splits.
    std::vector<std::string> segs = Split(ref, '/');
    auto it = b.ids.find(segs[0]);
    if (it == b.ids.end()) {
        why = "no object with id '" + segs[0] + "'";
        return false;
    }
    go = it->second;
    named = nullptr;
    for (size_t i = 1; i < segs.size(); ++i) {
        // Only the last segment is tried as a component type, and there a type name wins over a
        // child of the same name. Earlier segments are always children.
        const ComponentType* type =
            i + 1 == segs.size() ? registry_.FindComponent(segs[i]) : nullptr;
        if (type != nullptr) {
            named = FindComponentOf(*go, *type);
            if (named == nullptr) {
                why = "object '" + go->name() + "' has no " + type->name + " component";
                return false;
            }
            return true;
        }
        // Taking one segment at a time lets the message name the exact step that failed.
        Transform* child = go->transform().Find(segs[i]);
        if (child == nullptr) {
            why = "object '" + go->name() + "' has no child '" + segs[i] + "'";
            return false;
        }
        go = &child->gameObject();
    }
    return true;
}

void DocumentLoader::ResolveReferences(Build& b) {
    // Runs after the whole document is built, so a reference may point to an object that appears
    // later in the text. Nothing called from this loop may add to b.pending, as growing the vector
    // would invalidate the iteration.
    for (const PendingReference& p : b.pending) {
        if (p.owner.Get() == nullptr) continue;  // its component was destroyed meanwhile
        GameObject* go = nullptr;
        Component* named = nullptr;
        std::string why;
        if (!ResolveRef(p.ref, b, go, named, why)) {
            b.Problem(p.object, p.field, "missing reference '" + p.ref + "': " + why);
            continue;
        }
        // named is null when the reference stops at an object. assign returns an empty string on
        // success and otherwise the text to report.
        std::string error = p.assign(*go, named);
        if (!error.empty()) b.Problem(p.object, p.field, "reference '" + p.ref + "': " + error);
    }
    b.pending.clear();
}

}  // namespace hw
