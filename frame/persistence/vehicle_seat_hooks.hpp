#pragma once
// The narrow seam between the world save and the vehicle package: the save
// must read whether a car is under the player's control and seat the player
// again, without knowing the car controller or the enter-and-exit classes.
// The vehicle side fills these hooks: it registers an installer once, which
// fills each world's hooks when they are first used; unset hooks read as
// "no car controller", "no seat", "on foot".
#include <functional>
#include <optional>

#include "engine/core/world_system.hpp"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class VehicleSeatHooks final : public engine::WorldSystem {
public:
    /// The hooks of this world; made on first use and filled by the installer, if any.
    static VehicleSeatHooks& Of(engine::World& world);
    /// Fills the hooks of every world made from now on (the vehicle side's registration).
    static void SetInstaller(std::function<void(VehicleSeatHooks&)> installer);

    /// The car controller's playerControl; nullopt when the object has no car controller.
    std::function<std::optional<bool>(const engine::GameObject& car)> PlayerControl;
    /// The car carries the enter-and-exit vehicle component.
    std::function<bool(const engine::GameObject& car)> HasEnterExitVehicle;
    /// The car the player (the object with the player's enter-and-exit component) sits in.
    std::function<engine::GameObject*(const engine::GameObject& player)> InVehicle;
    /// The player's enter-and-exit object of the loaded scenes; null when there is none.
    std::function<engine::GameObject*(engine::World& world)> FindPlayer;
    /// Seats the player in the car and switches the car's controller to player control.
    std::function<void(engine::GameObject& player, engine::GameObject& car)> GetIn;

    std::optional<bool> PlayerControlOf(const engine::GameObject& car) const;
    bool CanSeat(const engine::GameObject& car) const;
    engine::GameObject* CarOf(const engine::GameObject& player) const;
    engine::GameObject* Player(engine::World& world) const;
    /// False (nothing happens) when the hook is unset.
    bool Seat(engine::GameObject& player, engine::GameObject& car) const;
};

}  // namespace game
