#pragma once
// Turns every registered billboard to face back along the main camera's view,
// in one pass per frame with one camera read.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/transform.hpp"

namespace game {

class BillboardManager final : public engine::Component {
public:
    /// The manager of the current world, made on first use on an object named
    /// "BillboardManager_AutoSpawned" in the active scene (it does not survive scene loads).
    static BillboardManager* Instance();
    /// Adds `billboard` once; null is ignored.
    static void RegisterBillboard(engine::Transform* billboard);
    /// Never makes a manager.
    static void UnregisterBillboard(engine::Transform* billboard);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    size_t Count() const { return _billboards.size(); }

private:
    void CacheMainCamera();
    std::vector<engine::Handle<engine::Transform>> _billboards;
    engine::Handle<engine::Transform> _mainCameraTr;
};

/// Registers its own transform with the manager while enabled.
class Billboard final : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
