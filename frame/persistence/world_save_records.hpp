#pragma once
// The records of the world save: one per static object ("StaticItems") and
// one per object made at run time ("DynamicItems").
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/type_description.hpp"
#include "orders/model/detail.hpp"

namespace game {

struct ItemData_Save {
    std::string id;
    /// Empty when the object has no parent or the parent has no UniqueID.
    std::string parentId;
    int siblingIndex = 0;
    glm::vec3 localPosition{0.f};
    glm::vec3 localScale{1.f};
    glm::quat localRotation{1.f, 0.f, 0.f, 0.f};
    bool isActive = true;
    bool isPlayerInside = false;
    bool isPlayer = false;
    bool isAnimStation = false;

    static void Describe(engine::TypeBuilder<ItemData_Save>& t) {
        t.Field("id", &ItemData_Save::id);
        t.Field("parentId", &ItemData_Save::parentId);
        t.Field("siblingIndex", &ItemData_Save::siblingIndex);
        t.Field("localPosition", &ItemData_Save::localPosition);
        t.Field("localScale", &ItemData_Save::localScale);
        t.Field("localRotation", &ItemData_Save::localRotation);
        t.Field("isActive", &ItemData_Save::isActive);
        t.Field("isPlayerInside", &ItemData_Save::isPlayerInside);
        t.Field("isPlayer", &ItemData_Save::isPlayer);
        t.Field("isAnimStation", &ItemData_Save::isAnimStation);
    }
};

struct DynamicData_Save {
    int prefabIndex = 0;
    glm::vec3 localPosition{0.f};
    glm::quat localRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale{1.f};
    std::string parentId;
    std::string uniqueID;
    /// Set for an owned car only.
    std::optional<std::string> carKey;
    /// Set for an owned car only (empty when it has no breakdowns).
    std::optional<std::vector<Detail>> breakdowns;
    bool isPlayerInside = false;
    /// Kept for the stored layout; always false.
    bool isRepairingCar = false;

    static void Describe(engine::TypeBuilder<DynamicData_Save>& t) {
        t.Field("prefabIndex", &DynamicData_Save::prefabIndex);
        t.Field("localPosition", &DynamicData_Save::localPosition);
        t.Field("localRotation", &DynamicData_Save::localRotation);
        t.Field("localScale", &DynamicData_Save::localScale);
        t.Field("parentId", &DynamicData_Save::parentId);
        t.Field("uniqueID", &DynamicData_Save::uniqueID);
        t.Field("carKey", &DynamicData_Save::carKey);
        t.Field("breakdowns", &DynamicData_Save::breakdowns);
        t.Field("isPlayerInside", &DynamicData_Save::isPlayerInside);
        t.Field("isRepairingCar", &DynamicData_Save::isRepairingCar);
    }
};

}  // namespace game
