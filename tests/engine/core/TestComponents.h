#pragma once
// Small components shared by the core tests: one that logs every callback into a shared
// journal, so tests can compare whole call orders.

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace hw::test {

using Journal = std::vector<std::string>;

class Logger : public ComponentT<Logger> {
  public:
    Logger(Journal* journal, std::string id) : journal_(journal), id_(std::move(id)) {}
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void Log(const std::string& what) { journal_->push_back(id_ + ":" + what); }
    void SetId(std::string id) { id_ = std::move(id); }
    const std::string& id() const { return id_; }

  private:
    Journal* journal_;
    std::string id_;
};

/// Journal entries that start with `prefix` (e.g. only "Awake"s), in order.
inline Journal Filter(const Journal& j, const std::string& needle) {
    Journal out;
    for (const auto& s : j)
        if (s.find(needle) != std::string::npos) out.push_back(s);
    return out;
}

}  // namespace hw::test
