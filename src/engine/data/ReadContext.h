#pragma once
// ReadContext: where a field codec is reading from (file, object, field path) and what it may
// use (the type registry, the asset store), plus the list of references waiting for the whole
// document to exist. Codecs report a bad value through Problem() and leave the field as it was.

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/data/LoadReport.h"

namespace hw {

class AssetStore;
class Component;
class GameObject;
class TypeRegistry;

/// A reference field waiting for its target. Resolved once the whole document is built:
/// `assign` gets the object named by `ref` and, for "id/ComponentType", that component; it
/// writes the handle and returns "" or returns the problem (the field keeps its default).
struct PendingReference {
    Handle<Component> owner;  // the component holding the field; skipped if it died meanwhile
    const void* fieldKey = nullptr;  // the top-level field, so re-reading it drops stale entries
    std::string ref;
    std::string object;
    std::string field;
    std::function<std::string(GameObject& target, Component* named)> assign;
};

class ReadContext {
  public:
    ReadContext(const TypeRegistry& registry, LoadReport& report, std::string file,
                AssetStore* assets = nullptr)
        : registry_(registry), report_(report), file_(std::move(file)), assets_(assets) {}

    const TypeRegistry& registry() const { return registry_; }
    AssetStore* assets() const { return assets_; }
    LoadReport& report() { return report_; }
    const std::string& file() const { return file_; }

    /// Reports a problem at the current object and field.
    void Problem(std::string_view message) { report_.Add(file_, object, field, message); }

    /// Extends the field path ("records" -> "records[2]" -> "records[2].clip") for one scope.
    class FieldScope {
      public:
        FieldScope(std::string& path, std::string_view suffix) : path_(path), size_(path.size()) {
            path_ += suffix;
        }
        ~FieldScope() { path_.resize(size_); }
        FieldScope(const FieldScope&) = delete;
        FieldScope& operator=(const FieldScope&) = delete;

      private:
        std::string& path_;
        size_t size_;
    };

    /// Queues a reference for resolution after the document is built. Without a pending list
    /// (a reader used outside a document) the reference is reported as unresolvable.
    void Defer(std::string ref, std::function<std::string(GameObject&, Component*)> assign);

    /// JSON name of a registered component type, or "component" when it is not registered.
    std::string ComponentTypeName(std::type_index type) const;

    // Set by the document loader around each component field.
    std::string object;
    std::string field;
    Component* owner = nullptr;
    const void* fieldKey = nullptr;
    std::vector<PendingReference>* pending = nullptr;

  private:
    const TypeRegistry& registry_;
    LoadReport& report_;
    std::string file_;
    AssetStore* assets_;
};

}  // namespace hw
