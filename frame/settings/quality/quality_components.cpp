/*
 * Connects the quality components to the engine's name-based lookup. Component types are
 * registered first, then the methods that can be called by message name, each tied to the class
 * given as template argument. The strings are separate from the C++ identifiers, so renaming a
 * class or method in code does not change the name it is registered under.
 */
#include "frame/settings/quality/quality_components.hpp"

#include "engine/core/component_types.hpp"
#include "engine/core/message_registry.hpp"
#include "frame/settings/quality/camera_quality_settings.hpp"
#include "frame/settings/quality/disable_on_quality_level.hpp"
#include "frame/settings/quality/quality_level_changer.hpp"
#include "frame/settings/quality/quality_switch.hpp"
#include "frame/settings/quality/reflection_probe_optimizer.hpp"
#include "frame/settings/quality/start_quality_setter.hpp"

namespace game {

void RegisterQualityComponents() {
    using engine::ComponentTypes;
    using engine::MessageRegistry;
    ComponentTypes::Register<CameraQualitySettings>("CameraQualitySettings");
    ComponentTypes::Register<DisableOnQualityLevel>("DisableOnQualityLevel");
    ComponentTypes::Register<QualityLevelChanger>("QualityLevelChanger");
    ComponentTypes::Register<StartQualitySetter>("StartQualitySetter");
    ComponentTypes::Register<ReflectionProbeOptimizer>("ReflectionProbeOptimizer");
    ComponentTypes::Register<QualitySwitch>("QualitySwitch");
    MessageRegistry::Register<QualityLevelChanger>("OnClick_Increase", &QualityLevelChanger::OnClick_Increase);
    MessageRegistry::Register<QualityLevelChanger>("OnClick_Decrease", &QualityLevelChanger::OnClick_Decrease);
    MessageRegistry::Register<QualityLevelChanger>("RefreshUI", &QualityLevelChanger::RefreshUI);
    // OnPointerClick is overloaded; the cast picks the version without a parameter, as a message
    // brings no pointer event data.
    MessageRegistry::Register<QualitySwitch>("OnPointerClick",
                                             static_cast<void (QualitySwitch::*)()>(&QualitySwitch::OnPointerClick));
    // Two component types share this message name, and both take the level as an int. The class
    // argument keeps the two registrations apart, so a signature change in one has to be matched
    // in its own line only.
    MessageRegistry::Register<CameraQualitySettings, int>("ApplyQualitySettings",
                                                          &CameraQualitySettings::ApplyQualitySettings);
    MessageRegistry::Register<DisableOnQualityLevel, int>("ApplyQualitySettings",
                                                          &DisableOnQualityLevel::ApplyQualitySettings);
    MessageRegistry::Register<ReflectionProbeOptimizer>("RerenderProbe", &ReflectionProbeOptimizer::RerenderProbe);
}

}  // namespace game
