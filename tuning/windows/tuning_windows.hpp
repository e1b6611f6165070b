#pragma once
// The tuning mode's windows that the garage's order presenter opens and
// closes: the orders screen (whose tab holds the repair-order board), the
// tuning parts shop, the deliveries under way, the arrived deliveries and the
// stock of taken-off parts. Their contents grow with the tuning mode.
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/button.hpp"
#include "frame/interface/i_windows.hpp"

namespace game {

class UIOrders;

/// A window with one close button.
class ClosableWindow : public IWindows {
public:
    engine::Handle<engine::Button> CloseView;

    static void Describe(engine::TypeBuilder<ClosableWindow>& t) { t.Field("CloseView", &ClosableWindow::CloseView); }
};

class UITuningShop final : public ClosableWindow {
public:
    std::string WindowTitle() const override { return "UITuningShop"; }
    static void Describe(engine::TypeBuilder<UITuningShop>& t) { t.Base<ClosableWindow>(); }
};

class UIDeliveryPanel final : public ClosableWindow {
public:
    std::string WindowTitle() const override { return "UIDeliveryPanel"; }
    static void Describe(engine::TypeBuilder<UIDeliveryPanel>& t) { t.Base<ClosableWindow>(); }
};

class PickUpOrdersPanel final : public ClosableWindow {
public:
    std::string WindowTitle() const override { return "PickUpOrdersPanel"; }
    static void Describe(engine::TypeBuilder<PickUpOrdersPanel>& t) { t.Base<ClosableWindow>(); }
};

class WarehouseTuningPanel final : public ClosableWindow {
public:
    std::string WindowTitle() const override { return "WarehouseTuningPanel"; }
    static void Describe(engine::TypeBuilder<WarehouseTuningPanel>& t) { t.Base<ClosableWindow>(); }
};

class UIOrdersScreen final : public IWindows {
public:
    /// The repair-order board on one of the screen's tabs.
    engine::Handle<UIOrders> RepairOrders;
    engine::Handle<engine::Button> CloseScreen;

    std::string WindowTitle() const override { return "UIOrdersScreen"; }
    static void Describe(engine::TypeBuilder<UIOrdersScreen>& t);
};

}  // namespace game
