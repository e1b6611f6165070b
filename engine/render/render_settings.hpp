#pragma once
// Scene-wide lighting and fog of one world. Game code reaches it as
// RenderSettings::Of(world) or, from static code, RenderSettings::Current().
#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {

class World;
class Light;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderSettings {
public:
    bool fog = false;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.f};
    FogMode fogMode = FogMode::ExponentialSquared;
    /// Exponential modes.
    float fogDensity = 0.01f;
    /// Metres from the camera (linear mode).
    float fogStartDistance = 0.f;
    float fogEndDistance = 300.f;
    glm::vec4 ambientLight{0.212f, 0.227f, 0.259f, 1.f};
    float ambientIntensity = 1.f;
    /// Skybox material name; empty: none.
    std::string skybox;
    /// The light the sky follows; none: the brightest directional light.
    Handle<Light> sun;

    /// Back to the defaults above.
    void Reset() { *this = RenderSettings{}; }

    static RenderSettings& Of(World& world);
    /// The current world's (World::Current()); a spare, reset per test, when no world exists.
    static RenderSettings& Current();

    /// Every field but `sun` (scene data names lights through SceneRenderSettings).
    static void Describe(TypeBuilder<RenderSettings>& t);
};

/// A scene's fog, ambient light and skybox: put into the world's RenderSettings when
/// the object wakes (so the scene loaded last wins).
class SceneRenderSettings final : public Component {
public:
    RenderSettings settings;
    Handle<Light> sun;

    void Awake() override;

    static void Describe(TypeBuilder<SceneRenderSettings>& t);
};

}  // namespace engine
