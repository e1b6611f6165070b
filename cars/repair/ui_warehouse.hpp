#pragma once
// The repair scene's window of the warehouse of loose parts: reloads the
// warehouse each time it is shown and saves it when closed.
#include <string>

#include "cars/repair/repair_links.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/core/transform.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/button.hpp"
#include "frame/interface/i_windows.hpp"

namespace game {

class UIWarehouse final : public IWindows {
public:
    static constexpr std::string_view kTitle = "UIWarehouse";

    engine::Handle<engine::Button> Close;
    /// Where the warehouse's cells are shown when the scene's warehouse has no place of its own.
    engine::Handle<engine::Transform> cellsParent;

    std::string WindowTitle() const override { return std::string(kTitle); }

    /// The warehouse the window shows; set by the presenter (the window comes from a
    /// template, the warehouse lives in the scene). Null: the window shows what it has.
    void SetWarehouse(IWarehouseStore* warehouse) { _warehouse = warehouse; }
    IWarehouseStore* Warehouse() const { return _warehouse; }

    /// Saves the warehouse, then hides the window.
    void CloseWindow();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<UIWarehouse>& t) {
        t.Field("Close", &UIWarehouse::Close);
        t.Field("cellsParent", &UIWarehouse::cellsParent);
    }

private:
    /// Owned by the presenter, which clears it before the scene's objects go.
    IWarehouseStore* _warehouse = nullptr;
};

}  // namespace game
