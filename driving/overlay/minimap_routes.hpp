#pragma once
// The route display of the minimap: once started, a dotted line on the map
// from the map's middle (the player) to the destination, drawn every frame
// until stopped. The route is the straight line: the world has no road graph.
// The tutorial's route stages start and stop it through their seam.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/core/transform.hpp"
#include "engine/reflect/type_description.hpp"
#include "orders/tutorial/tutorial_hooks.hpp"

namespace game {

class MinimapRenderer;

class MinimapRoutes final : public engine::Component {
public:
    /// The map the route is drawn on; the MinimapRenderer on this object when unset.
    engine::Handle<MinimapRenderer> minimap;
    engine::Handle<engine::Transform> destination;
    glm::vec4 color{0.2f, 0.8f, 1.0f, 1.0f};
    /// Pixels between two dots, and their size.
    float spacing = 8.0f;
    float dotSize = 4.0f;

    /// Starts (or restarts) working out and showing the route to `destination`.
    void StartRoute();
    /// Stops and hides the route.
    void StopRoute();
    bool IsRouteShown() const { return _shown; }
    /// Dots drawn in the last frame.
    int DotCount() const { return _visible; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void Describe(engine::TypeBuilder<MinimapRoutes>& t);

private:
    /// The tutorial's route stages name this display's object.
    void OnTutorialRoute(const TutorialRouteRequest& request);
    MinimapRenderer* Map() const;
    void HideDots();

    bool _shown = false;
    int _visible = 0;
    std::vector<engine::Handle<engine::GameObject>> _dots;
};

}  // namespace game
