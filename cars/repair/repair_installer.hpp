#pragma once
// The repair scene's installer: makes the scene's components and its plain
// objects (the bolt machine, the presenter, the fitting cell) known to each
// other through the scene's container.
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/di/installer.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class Coins;
class LoadCarOrder;
class PriorityDisplay;
class ViewInventory;

class RepairInstaller final : public engine::Installer {
public:
    engine::Handle<ViewInventory> viewInventory;
    engine::Handle<LoadCarOrder> carLoader;
    engine::Handle<PriorityDisplay> display;
    engine::Handle<Coins> coin;
    // The part camera and the repair view are bound here with their fields
    // ("cam", "view") by the pointer's work.

    void InstallBindings(engine::DiContainer& container) override;

    static void Describe(engine::TypeBuilder<RepairInstaller>& t);
};

}  // namespace game
