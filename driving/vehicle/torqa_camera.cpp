/*
 * Eases a chase camera toward a point behind and above its target car. Place does the work:
 * LateUpdate calls it with a blend taken from the frame time, and SetTarget calls it with 1 so
 * that a new car is framed at once. Without a target the camera stays where it is.
 */
#include "driving/vehicle/torqa_camera.hpp"

#include <cmath>

#include <glm/glm.hpp>

#include "driving/vehicle/torqa_car_controller.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"

namespace game {

void Torqa_Camera::Describe(engine::TypeBuilder<Torqa_Camera>& t) {
    t.Field("target", &Torqa_Camera::target);
    t.Field("distance", &Torqa_Camera::distance);
    t.Field("height", &Torqa_Camera::height);
    t.Field("lookHeight", &Torqa_Camera::lookHeight);
    t.Field("followSpeed", &Torqa_Camera::followSpeed);
}

engine::Camera* Torqa_Camera::GetCamera() const { return GetGameObject().GetComponent<engine::Camera>(); }

bool Torqa_Camera::IsOn() const {
    const engine::Camera* cam = GetCamera();
    return cam && cam->Enabled();
}

void Torqa_Camera::ToggleCamera(bool state) {
    // The camera component, not the object: a switched-off camera still hears its messages.
    if (engine::Camera* cam = GetCamera()) cam->SetEnabled(state);
}

void Torqa_Camera::SetTarget(Torqa_CarController* car) {
    target = car;
    if (car) Place(1.0f);
}

void Torqa_Camera::LateUpdate() {
    const float dt = GetWorld().Time().deltaTime;
    // Exponential easing keeps the catch-up rate the same at different frame rates: with
    // followSpeed 6 and dt 0.02 the blend is 1 - e^-0.12, about 0.11.
    Place(followSpeed <= 0.0f ? 1.0f : 1.0f - std::exp(-followSpeed * dt));
}

void Torqa_Camera::Place(float blend) {
    const Torqa_CarController* car = target.Get();
    if (!car) return;
    const engine::Transform& t = car->GetTransform();
    glm::vec3 back = t.Forward();
    back.y = 0.0f;
    // A car pointing straight up or down has no flat heading, and normalizing a near-zero vector
    // would give no usable direction, so world +z stands in.
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : glm::vec3(0, 0, 1);
    const glm::vec3 wanted = t.Position() - back * distance + glm::vec3(0, height, 0);
    engine::Transform& self = GetTransform();
    self.SetPosition(glm::mix(self.Position(), wanted, blend));
    self.LookAt(t.Position() + glm::vec3(0, lookHeight, 0));
}

}  // namespace game
