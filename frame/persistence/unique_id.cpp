/*
 * Gives an object a new random id, replacing the old.
 */
#include "frame/persistence/unique_id.hpp"

#include "engine/util/guid.hpp"

namespace game {

void UniqueID::RefreshID() { id = engine::NewGuid(); }

}  // namespace game
