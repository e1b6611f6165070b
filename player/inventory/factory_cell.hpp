#pragma once
// Makes stack views from one template and dresses them from the item catalogue.
// The factory created last is the one in use.
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {
class Canvas;
}

namespace game::Inventory {

class CellAction;
class InteractiveCell;

class FactoryCell : public engine::Component {
public:
    /// The factory created last; null once it is gone.
    static FactoryCell* Instance();

    /// Name of the item catalogue asset (content/resources).
    std::string viewResource;
    /// The stack-view template.
    engine::Handle<InteractiveCell> cell;

    /// A new view of `owner` on `canvas` showing the catalogue's `nameResource`. A key the
    /// catalogue lacks is a content fault: logged, and the view stays empty.
    InteractiveCell* Create(engine::Canvas* canvas, CellAction* owner, std::string_view nameResource);
    /// A new empty view of `owner`, whose role becomes `SaveID`.
    InteractiveCell* Create_WithID(engine::Canvas* canvas, CellAction* owner, std::string_view SaveID);

    void Awake() override;

    static void Describe(engine::TypeBuilder<FactoryCell>& t);

private:
    InteractiveCell* Copy(CellAction* owner);
};

}  // namespace game::Inventory
