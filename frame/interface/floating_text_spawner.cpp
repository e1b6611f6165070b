/*
 * Turns a message into a live copy of a toast template under the canvas, and keeps one shared
 * handle to the spawner that serves static callers. Awake claims that handle, Spawn resolves it
 * through Instance, and SpawnFloatingText does the copying from whatever Template supplies.
 * Nothing here moves or removes a toast once it is placed.
 */
#include "frame/interface/floating_text_spawner.hpp"

#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"

namespace game {
namespace {
engine::ResettableStatic<engine::Handle<FloatingTextSpawner>> gInstance;
}

FloatingTextSpawner* FloatingTextSpawner::Instance() {
    if (FloatingTextSpawner* live = gInstance->Get()) return live;
    // The last one went with its scene (an additive scene closing): another live
    // spawner, such as the open world's, takes over.
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    *gInstance = world->FindObjectOfType<FloatingTextSpawner>();
    return gInstance->Get();
}

void FloatingTextSpawner::Spawn(std::string_view message) {
    if (FloatingTextSpawner* spawner = Instance()) {
        spawner->SpawnFloatingText(message);
        return;
    }
    engine::LogInfo("Toast dropped, no FloatingTextSpawner in the scene: {}", message);
}

void FloatingTextSpawner::Awake() { *gInstance = this; }

engine::GameObject* FloatingTextSpawner::Template() {
    if (engine::GameObject* go = floatingTextPrefab.Get()) return go;
    if (floatingTextTemplate.empty()) return nullptr;
    engine::GameObject* go = GetWorld().GetContent().LoadTemplate(floatingTextTemplate);
    // Cached in the handle, so the content is asked again only if the load gave nothing or the
    // template has since gone.
    floatingTextPrefab = go;
    return go;
}

engine::GameObject* FloatingTextSpawner::SpawnFloatingText(std::string_view message) {
    engine::GameObject* tmpl = Template();
    engine::RectTransform* parent = parentCanvas.Get();
    if (!tmpl || !parent) return nullptr;
    engine::GameObject* toast = GetWorld().Instantiate(*tmpl, parent);
    if (!toast) return nullptr;
    // A template kept in the scene is usually inactive; the toast itself shows.
    toast->SetActive(true);
    if (auto* label = toast->GetComponentInChildren<engine::TextGraphic>(true)) label->SetText(std::string(message));
    // Must come after the copy has woken: FloatingText records its start in Awake, and with this
    // offset already applied the rise would begin here instead of at the template's position.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&toast->GetTransform())) rect->SetAnchoredPosition(spawnOffset);
    return toast;
}

void FloatingTextSpawner::ActivePanel_CrashedEngine(bool active, std::string_view st) {
    if (engine::GameObject* panel = EngineCrahed.Get()) panel->SetActive(active);
    if (engine::TextGraphic* label = EngineCrahedLabel.Get()) label->SetText(std::string(st));
}

}  // namespace game
