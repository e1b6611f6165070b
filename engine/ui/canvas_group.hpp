#pragma once
// Fades and gates a whole subtree: alpha multiplies everything drawn below;
// interactable false makes every Selectable below non-interactable;
// blocksRaycasts false lets the pointer pass through the subtree's graphics
// to whatever lies underneath. ignoreParentGroups stops groups above from
// applying to this subtree.
#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// Whether the groups on `go` and above let its selectables take input.
    static bool GroupsAllowInteraction(const GameObject& go);
    /// Whether the groups on `go` and above let the pointer hit its graphics.
    static bool GroupsAllowRaycasts(const GameObject& go);
    /// Product of the group alphas that apply to `go`.
    static float EffectiveAlpha(const GameObject& go);

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<CanvasGroup>& t);
};

}  // namespace engine
