#pragma once
// The frame that marks the highlighted slot of a grid: it jumps onto each
// slot the grid announces.
#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/routine/task.hpp"

namespace game {
class ViewInventory;
}

namespace game::Inventory {

class CellAction;

class CellIsolation : public engine::Component {
public:
    engine::Handle<ViewInventory> inventory;
    /// Most the smooth move goes in one frame (canvas units per frame, not per second).
    float speed = 0.f;

    /// Moves the frame smoothly onto `target` (anchored position), one step a frame; a new
    /// call cancels the previous move.
    void SetPosAsync(glm::vec2 target);

    void Start() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<CellIsolation>& t);

private:
    void OnScrollView(CellAction* cell);
    engine::Routine MoveTo(glm::vec2 target, engine::CancellationToken token);

    engine::CancellationTokenSource _move;
    bool _listening = false;
};

}  // namespace game::Inventory
