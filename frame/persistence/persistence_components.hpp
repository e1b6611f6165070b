#pragma once

namespace game {
/// Registers the start-up loader, the session record and the preference watcher's updater by name. Idempotent.
void RegisterPersistenceComponents();
}  // namespace game
