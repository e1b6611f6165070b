#pragma once
// The look and feel of the repair scene: turns the car under the pointer, holds
// the panels the bolt machine shows and hides, plays the install and remove
// sounds, and drives the shop tutorial and the scene's tutorial steps.
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "cars/repair/shop_cell.hpp"
#include "engine/ui/button.hpp"
#include "frame/localization/translatable_string.hpp"

namespace game {

class UIShop;
class ViewInventory;

/// The shop cells reach the end of the shop tutorial through Inventory::Link<IShopTutorial>.
class RepairView final : public engine::Component, public IShopTutorial {
public:
    static constexpr const char* kShopTutorialKey = "ShopTutorial";

    /// The view created last; none once it is gone.
    static engine::Handle<RepairView> Instance();

    /// Degrees per unit of pointer movement.
    float rotationSpeed = -3.f;
    /// Turn the repair loader's car stand (its carTarget) instead of this object:
    /// for a view that comes from a template and so cannot sit above the scene's car.
    bool turnLoaderCarTarget = false;
    /// The scene's strip of car parts; when unset, the scene's repair strip found at start.
    engine::Handle<ViewInventory> _inventory;
    /// The shop window; when unset, the scene's shop found at start.
    engine::Handle<UIShop> _shopView;
    /// The car may turn in this frame.
    bool _isRotate = true;
    /// Turning is allowed at all; off while the camera works on a part.
    bool _isRotateAll = true;
    engine::Handle<engine::Button> CancelButton;
    /// Shown while unscrewing.
    engine::Handle<engine::GameObject> BoltPanel;
    /// Shown while a part is screwed on.
    engine::Handle<engine::GameObject> BoltPanel_Repair;
    engine::Handle<engine::GameObject> GameUi;
    engine::Handle<engine::GameObject> ShopTutorialPanel;
    engine::Handle<engine::AudioSource> sfxSource;
    std::string clipRemoveDetail;
    std::string clipInstallDetail;
    /// The toast when a part cannot come off because the strip has no free cell.
    TranslatableString stripFullText{{{"en", "No free cell for the part: make room first"},
                                      {"ru", "Нет свободной ячейки для детали: освободите место"}}};

    void SetActive(bool isRot) { _isRotateAll = isRot; }
    bool GetActive() const { return _isRotate; }
    void PlayInstallSound();
    void PlayRemoveSound();
    /// Advances the tutorial when its current stage is `id`.
    void TutorialProgress(int id);
    void StartShopTutorial();
    void StartShopTutorialBTN(int slotId);
    /// Marks the shop tutorial done, makes every shop cell usable again and hides its panel.
    void EndShopTutorial() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<RepairView>& t);

private:
    /// False while a car part is dragged from the strip or turning is off.
    bool DecideRotate() const;
    /// What the pointer turns; null when there is nothing to turn.
    engine::Transform* Turntable();
    void PlayClip(const std::string& clip);
};

}  // namespace game
