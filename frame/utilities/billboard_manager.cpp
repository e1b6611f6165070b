/*
 * Keeps a list of transforms and, late in each frame, points them opposite to the main camera's
 * forward direction. A Billboard enters its transform when enabled and removes it when disabled,
 * through static calls that reach the manager by one shared handle. Transforms and camera are held
 * by handle too, so the update pass can notice that one has been destroyed.
 */
#include "frame/utilities/billboard_manager.hpp"

#include <algorithm>

#include "engine/base/statics.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"

namespace game {
namespace {
engine::ResettableStatic<engine::Handle<BillboardManager>> gInstance;
}

BillboardManager* BillboardManager::Instance() {
    // A manager about to be destroyed counts as gone, so new entries are not added to a dying
    // list.
    if (BillboardManager* live = gInstance->Get(); live && !live->IsDestroyPending()) return live;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    return world->CreateObject("BillboardManager_AutoSpawned")->AddComponent<BillboardManager>();
}

// The latest manager to awake takes over; entries held by an earlier one are not moved.
void BillboardManager::Awake() { *gInstance = this; }

void BillboardManager::RegisterBillboard(engine::Transform* billboard) {
    if (!billboard) return;
    BillboardManager* manager = Instance();
    if (!manager) return;
    const engine::Handle<engine::Transform> handle(billboard);
    if (std::find(manager->_billboards.begin(), manager->_billboards.end(), handle) == manager->_billboards.end())
        manager->_billboards.push_back(handle);
}

void BillboardManager::UnregisterBillboard(engine::Transform* billboard) {
    BillboardManager* manager = gInstance->Get();
    if (!manager || !billboard) return;
    auto& list = manager->_billboards;
    const auto it = std::find(list.begin(), list.end(), engine::Handle<engine::Transform>(billboard));
    if (it != list.end()) list.erase(it);
}

void BillboardManager::Start() { CacheMainCamera(); }

void BillboardManager::CacheMainCamera() {
    if (engine::Camera* camera = engine::Camera::Main(GetWorld())) _mainCameraTr = &camera->GetTransform();
}

void BillboardManager::LateUpdate() {
    engine::Transform* camera = _mainCameraTr.Get();
    if (!camera) {
        CacheMainCamera();
        // Nothing turns in this frame, even when the camera has just been found.
        return;
    }
    const glm::vec3 facing = -camera->Forward();
    // Backwards, so removing a destroyed entry skips none.
    for (size_t i = _billboards.size(); i-- > 0;) {
        engine::Transform* billboard = _billboards[i].Get();
        if (!billboard) {
            _billboards.erase(_billboards.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        billboard->SetForward(facing);
    }
}

void Billboard::OnEnable() { BillboardManager::RegisterBillboard(&GetTransform()); }

void Billboard::OnDisable() { BillboardManager::UnregisterBillboard(&GetTransform()); }

}  // namespace game
