#pragma once
// Starts the one start-up load of the listed keys a frame after its scene
// starts, and routes each loaded value to its owner.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/event/event.hpp"

namespace game {

class StartSaveLoader final : public engine::Component {
public:
    void Start() override;

    /// "IAPsAds", "Currencies" and "Sessions" go to their owners. Any other key
    /// keeps its stored value and type: an integer or float stays as it is, an
    /// absent key stays absent, and a text is re-typed only when it is exactly
    /// the invariant form of a number ("12" -> 12, "1.5" -> 1.5; "007" stays text).
    static void OnDataLoaded(const std::vector<std::string>& keys, const std::vector<std::string>& datas);

    /// Raised after the routing.
    static engine::Event<>& OnSavesLoaded();

private:
    engine::Routine LoadNextFrame();
};

}  // namespace game
