#pragma once
// Finds the graphics of its canvas under a screen point. A canvas needs one
// to receive pointer events; a nested canvas needs its own.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/pointer_event_data.hpp"

namespace engine {

class Camera;
class Canvas;
class Graphic;
class UiSystem;

class GraphicRaycaster : public Component {
public:
    /// Skip graphics facing away from the camera (camera and world-space canvases).
    bool ignoreReversedGraphics = true;

    /// Appends the hits at eventData.position, topmost first.
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results);

    /// The canvas on this object (or the nearest above it).
    Canvas* GetCanvas() const;
    Camera* EventCamera() const;
    /// Overlay canvases sort by their sorting order, ahead of every camera canvas.
    int SortOrderPriority() const;
    int RenderOrderPriority() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<GraphicRaycaster>& t) {
        t.Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
    }

private:
    UiSystem* _system = nullptr;  // the world's UI system; the world outlives its components
    struct Candidate {
        const Graphic* graphic;
        glm::vec3 world;
        float distance;
        int rank;
    };
    /// Sorts the candidates topmost first.
    void SortCandidates(const Canvas& canvas);
    std::vector<Candidate> _candidates;
};

}  // namespace engine
