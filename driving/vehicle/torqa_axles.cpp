/*
 * Copies each physics wheel's pose onto its drawn wheel late in the frame, and flattens the axle
 * list into the physics wheels that the controller loops over.
 */
#include "driving/vehicle/torqa_axles.hpp"

#include "engine/core/game_object.hpp"

namespace game {

engine::WheelCollider* Torqa_WheelCollider::WheelCollider() const {
    return GetGameObject().GetComponent<engine::WheelCollider>();
}

void Torqa_WheelCollider::LateUpdate() {
    engine::Transform* model = wheelModel.Get();
    const engine::WheelCollider* wheel = WheelCollider();
    if (!model || !wheel) return;
    glm::vec3 position;
    glm::quat rotation;
    wheel->GetWorldPose(position, rotation);
    model->SetPositionAndRotation(position, rotation);
}

std::vector<engine::WheelCollider*> Torqa_Axles::AllWheels() const {
    std::vector<engine::WheelCollider*> out;
    for (const Torqa_Axle& axle : Axles) {
        for (const auto* side : {&axle.leftWheelCollider, &axle.rightWheelCollider}) {
            if (const Torqa_WheelCollider* w = side->Get()) {
                // Unset handles and wheel components without a physics wheel are skipped, so the
                // list holds no nulls but may be shorter than two per axle.
                if (engine::WheelCollider* physics = w->WheelCollider()) out.push_back(physics);
            }
        }
    }
    return out;
}

}  // namespace game
