#pragma once
// Sizes its own rect to what its content asks for (its layout group's or label's size).
#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/layout_interfaces.hpp"

namespace engine {

class ContentSizeFitter : public Component, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<ContentSizeFitter>& t) {
        t.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
        t.Field("verticalFit", &ContentSizeFitter::verticalFit);
    }

private:
    void Fit(int axis);
};

}  // namespace engine
