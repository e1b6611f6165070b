/*
 * Loads the word asset on the first call that needs it, keeps a private copy in the per-run state
 * and passes the text to that copy.
 */
#include "frame/utilities/censor/word_censor.hpp"

#include <memory>

#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "frame/utilities/censor/censor_collection_so.hpp"
#include "frame/bases/frame_run_state.hpp"

namespace game {
namespace {
struct CensorState {
    // A copy of the cached asset: the word sets and matchers are built into it.
    std::shared_ptr<CensorCollectionSO> collection;
};
}  // namespace

// Does not load anything: the result stays null until CensorString has loaded the asset in this
// run.
CensorCollectionSO* WordCensor::Collection() {
    CensorState* run = RunState<CensorState>();
    return run ? run->collection.get() : nullptr;
}

std::string WordCensor::CensorString(std::string_view originalStr) {
    CensorState* run = RunState<CensorState>();
    if (!run) return std::string(originalStr);
    engine::World* world = engine::World::Current();
    if (!run->collection) {
        std::shared_ptr<const CensorCollectionSO> asset = world->GetContent().Load<CensorCollectionSO>(kAssetName);
        if (!asset) {
            engine::LogError("Cannot find (Censor) in Resources");
            return std::string(originalStr);
        }
        // Assigned only after a successful load; a failed one leaves the pointer null, so the next
        // call enters this branch again.
        run->collection = std::make_shared<CensorCollectionSO>(*asset);
    }
    return run->collection->CensorString(originalStr, world->GetContent());
}

}  // namespace game
