#pragma once
// The garage's main order window: the buttons that open the board, the
// tuning windows and the warehouses, start a repair or a tuning visit, and
// the two markers (a lift with an order is looked at; the board has room).
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/button.hpp"
#include "frame/interface/i_windows.hpp"

namespace game {

class UIButtonNewOrders final : public IWindows {
public:
    static constexpr const char* kTitle = "UIButtonNewOrders";

    engine::Handle<engine::Button> Warehouse;
    engine::Handle<engine::Button> TakeDelivery;
    engine::Handle<engine::Button> Delivery;
    engine::Handle<engine::Button> ShopTuning;
    engine::Handle<engine::Button> Open;
    engine::Handle<engine::Button> RepairOpen;
    engine::Handle<engine::Button> WareOpen;
    engine::Handle<engine::Button> TuningButton;
    /// Shown while the crosshair is on an unlocked lift with a repair order.
    engine::Handle<engine::GameObject> NotifElevatorSelectPointer;
    /// Shown while the board has room for another order.
    engine::Handle<engine::GameObject> Notif;

    /// Raised by RepairOpen once Initialize has wired it (nothing in the game calls Initialize).
    engine::Event<> OnAcceptRepair;

    std::string WindowTitle() const override { return kTitle; }
    /// Shows the take-delivery button while delivered parts wait for pick-up.
    void OnShowDeliveryBtn(bool show);
    void Initialize();

    static void Describe(engine::TypeBuilder<UIButtonNewOrders>& t);
};

}  // namespace game
