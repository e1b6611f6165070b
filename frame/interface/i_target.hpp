#pragma once
// Base of everything the crosshair can point at (lifts, bolts, parts, locker
// cells...). Listeners of the pointer events look at the concrete type of the
// target they receive and act on the kinds they know.
#include <functional>
#include <string>
#include <utility>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/render/outline.hpp"

namespace engine {
class World;
struct Ray;
}  // namespace engine

namespace game {

class ITarget : public engine::Component {
public:
    /// The highlight set in the scene; none when the target has no outline.
    engine::Handle<engine::Outline> meOutline;

    /// Both switch the outline off: nothing in the game switches one on again.
    void PointedFrom() { SwitchOutlineOff(); }
    void PointedOut() { SwitchOutlineOff(); }
    void SwitchOutlineOff();

    /// Caption provider a listener may call to label the target; empty when unset.
    const std::function<std::string()>& PreviewValue() const { return _previewValue; }
    void SetPreviewValue(std::function<std::string()> provider) { _previewValue = std::move(provider); }

    /// The target on the first collider the ray hits within `maxDistance`: on the
    /// collider's own object only (a target on a parent does not count); null otherwise.
    static ITarget* HitBy(engine::World& world, const engine::Ray& ray, float maxDistance);

    static void Describe(engine::TypeBuilder<ITarget>& t) { t.Field("meOutline", &ITarget::meOutline); }

protected:
    ITarget() = default;

private:
    std::function<std::string()> _previewValue;
};

}  // namespace game
