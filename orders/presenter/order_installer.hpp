#pragma once
// The garage scene's installer: binds the level, wallet, window switcher,
// lift set, order catalogue, accepted orders and the order presenter for the
// scene's container. A reference left unset is found in the scene; the walking
// player and the in-game interface, which a template of the board cannot name,
// are bound only when the scene has them.
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/di/installer.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class Level;
class Coins;
class PriorityDisplay;
class ElevatorManager;
class FirstPersonPlayer;
class UIManager;
class ViewInventory;

class OrderInstaller final : public engine::Installer {
public:
    engine::Handle<Level> level;
    engine::Handle<Coins> coins;
    engine::Handle<PriorityDisplay> display;
    engine::Handle<ElevatorManager> elevatorManager;
    /// Resource name of the order catalogue.
    std::string ordersModel = "OrdersModel";
    /// The walking player; unset: the scene's own, when it has one.
    engine::Handle<FirstPersonPlayer> player;
    /// The in-game interface hidden while an additive scene is open; unset: the scene's own, when it has one.
    engine::Handle<UIManager> playerInterface;
    /// Bound only when set.
    engine::Handle<ViewInventory> viewInventory;

    void InstallBindings(engine::DiContainer& container) override;

    static void Describe(engine::TypeBuilder<OrderInstaller>& t);
};

}  // namespace game
