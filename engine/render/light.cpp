/*
 * Adds a light to its world's render system while it is enabled and registers its settings for
 * reflection. OnEnable and OnDisable must stay paired, or the list would keep a light that is no
 * longer enabled.
 */
#include "engine/render/light.hpp"

#include "engine/core/world.hpp"
#include "engine/render/render_system.hpp"

namespace engine {

void Light::OnEnable() { RenderSystem::Of(GetWorld()).lights.Add(*this); }
void Light::OnDisable() { RenderSystem::Of(GetWorld()).lights.Remove(*this); }

void Light::Describe(TypeBuilder<Light>& t) {
    t.Field("type", &Light::type);
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("range", &Light::range);
    t.Field("spotAngle", &Light::spotAngle);
    t.Field("shadows", &Light::shadows);
    t.Field("shadowStrength", &Light::shadowStrength);
    t.Field("bounceIntensity", &Light::bounceIntensity);
    t.Field("cullingMask", &Light::cullingMask);
}

}  // namespace engine
