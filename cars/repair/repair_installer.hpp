#pragma once
// The repair scene's installer: makes the scene's components and its plain
// objects (the bolt machine, the presenter, the fitting cell) known to each
// other through the scene's container.
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/di/installer.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class CameraRepairSelect;
class Coins;
class LoadCarOrder;
class PriorityDisplay;
class RepairView;
class ViewInventory;

class RepairInstaller final : public engine::Installer {
public:
    engine::Handle<ViewInventory> viewInventory;
    engine::Handle<LoadCarOrder> carLoader;
    engine::Handle<PriorityDisplay> display;
    engine::Handle<Coins> coin;
    /// The part camera and the repair view; when unset (they come from the
    /// "repair_pointer" template), the scene's own are found.
    engine::Handle<CameraRepairSelect> cam;
    engine::Handle<RepairView> view;

    void InstallBindings(engine::DiContainer& container) override;

    static void Describe(engine::TypeBuilder<RepairInstaller>& t);
};

}  // namespace game
