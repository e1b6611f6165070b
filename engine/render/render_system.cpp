/*
 * Holds one world's render state and connects it to the components that feed it. RenderSystem::Of
 * finds or creates the system, and the settings lookup and the enable hooks here go through it, so
 * whichever is used first creates it. In the Render phase the system passes pending requests to
 * the current backend.
 */
#include "engine/render/render_system.hpp"

#include "engine/base/statics.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/core/world.hpp"

namespace engine {

RenderSystem::RenderSystem(World& world)
    : _quality(&world), _assets(world), _requests(world), _backend(std::make_unique<HeadlessRenderBackend>()) {}

RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::Of(World& world) {
    if (auto* s = world.GetSystem<RenderSystem>()) return *s;
    return world.AddSystem(std::make_unique<RenderSystem>(world));
}

// Keeps _backend non-null at all times, which Render and Backend rely on when they dereference it.
void RenderSystem::SetBackend(std::unique_ptr<IRenderBackend> backend) {
    _backend = backend ? std::move(backend) : std::make_unique<HeadlessRenderBackend>();
}

void RenderSystem::Render(World& world) { _requests.Serve(world, *_backend); }

RenderSettings& RenderSettings::Of(World& world) { return RenderSystem::Of(world).Settings(); }

RenderSettings& RenderSettings::Current() {
    if (World* w = World::Current()) return Of(*w);
    // Separate from any world's settings: what is written here before a world exists does not
    // carry over into that world.
    static ResettableStatic<RenderSettings> spare;
    return *spare;
}

void RenderSettings::Describe(TypeBuilder<RenderSettings>& t) {
    // These strings are the keys scene data uses inside "settings", so they must stay in step with
    // existing scenes.
    t.Field("fog", &RenderSettings::fog);
    t.Field("fogColor", &RenderSettings::fogColor);
    t.Field("fogMode", &RenderSettings::fogMode);
    t.Field("fogDensity", &RenderSettings::fogDensity);
    t.Field("fogStartDistance", &RenderSettings::fogStartDistance);
    t.Field("fogEndDistance", &RenderSettings::fogEndDistance);
    t.Field("ambientLight", &RenderSettings::ambientLight);
    t.Field("ambientIntensity", &RenderSettings::ambientIntensity);
    t.Field("skybox", &RenderSettings::skybox);
}

void SceneRenderSettings::Awake() {
    RenderSettings& target = RenderSettings::Of(GetWorld());
    // Copies the whole struct, including its sun, which scene data cannot fill. The sun therefore
    // has to be set after this line, or the copy would overwrite it.
    target = settings;
    target.sun = sun;
}

void SceneRenderSettings::Describe(TypeBuilder<SceneRenderSettings>& t) {
    t.Field("settings", &SceneRenderSettings::settings);
    t.Field("sun", &SceneRenderSettings::sun);
}

// Only records the frame and counts the call; the returned number grows by one each time, starting
// from the first call.
int ReflectionProbe::RenderProbe() {
    _lastRenderFrame = GetWorld().Time().frameCount;
    return ++_renderCount;
}

// These lists do not keep order: removing the first of three members moves the last into its
// place. Adding a listed member again does nothing.
void ReflectionProbe::OnEnable() { RenderSystem::Of(GetWorld()).reflectionProbes.Add(*this); }
void ReflectionProbe::OnDisable() { RenderSystem::Of(GetWorld()).reflectionProbes.Remove(*this); }
void Outline::OnEnable() { RenderSystem::Of(GetWorld()).outlines.Add(*this); }
void Outline::OnDisable() { RenderSystem::Of(GetWorld()).outlines.Remove(*this); }

}  // namespace engine
