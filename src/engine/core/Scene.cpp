/*
 * Lists and counts the live roots, skipping destroyed ones; results are appended, so out is not
 * cleared.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace hw {

void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
    for (GameObject* go : roots_)
        if (!go->destroyed()) out.push_back(go);
}

int Scene::rootCount() const {
    int n = 0;
    for (GameObject* go : roots_) n += go->destroyed() ? 0 : 1;
    return n;
}

}  // namespace hw
