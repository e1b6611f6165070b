#pragma once
// Depth-limited searches of the object hierarchy.
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"

namespace game {

class ComponentHelper {
public:
    /// The first T on the child's parent, then its parent, and so on; the child
    /// itself is not searched. At most `maxDepth` ancestors (-1: no limit, 0: none).
    template <typename T>
    static T* FindComponentInParents(const engine::Transform& child, int maxDepth = -1) {
        int searched = 0;
        for (engine::Transform* p = child.Parent(); p; p = p->Parent()) {
            if (maxDepth >= 0 && searched >= maxDepth) return nullptr;
            ++searched;
            if (T* found = p->GetGameObject().GetComponent<T>()) return found;
        }
        return nullptr;
    }

    /// Each descendant's first T, depth first in child order; the parent itself
    /// is not searched. `maxDepth` counts levels (1: children only, 0: nothing,
    /// negative: no limit).
    template <typename T>
    static std::vector<T*> FindComponentsInChildren(const engine::Transform& parent, int maxDepth = -1) {
        std::vector<T*> components;
        FindComponentsInChildrenRecursive<T>(parent, components, maxDepth);
        return components;
    }

    template <typename T>
    static void FindComponentsInChildrenRecursive(const engine::Transform& parent, std::vector<T*>& components,
                                                  int depth) {
        if (depth == 0) return;
        const int next = depth > 0 ? depth - 1 : depth;
        for (engine::Transform* child : parent.Children()) {
            if (T* found = child->GetGameObject().GetComponent<T>()) components.push_back(found);
            FindComponentsInChildrenRecursive<T>(*child, components, next);
        }
    }
};

}  // namespace game
