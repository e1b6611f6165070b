/*
 * Keeps a money balance backed by the preference store and a map of counted resources held in
 * memory. An accepted money change goes through SetMoney, which updates the field, writes the
 * preference, raises the event and redraws the texts, in that order; a refused one returns before
 * it. Start reads the stored balance, so until it has run the balance is still 0.
 */
#include "orders/progress/player_inventory.hpp"

#include <algorithm>
#include <limits>

#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"

namespace game {
namespace {
engine::ResettableStatic<engine::Handle<PlayerInventory>> gInstance;
}

PlayerInventory* PlayerInventory::Instance() { return gInstance->Get(); }

void PlayerInventory::Awake() {
    // A later inventory destroys its whole game object and leaves gInstance alone, so the first
    // one stays shared for as long as it lives.
    if (PlayerInventory* first = Instance(); first && first != this) {
        GetWorld().Destroy(&GetGameObject());
        return;
    }
    *gInstance = this;
}

void PlayerInventory::Start() {
    engine::PrefStore& prefs = GetWorld().Prefs();
    // A separate marker key, not the balance, tells a first start. A player who has spent down to
    // 0 therefore keeps 0 and is not given the 200 again.
    if (!prefs.HasKey(MoneyInitKey)) {
        prefs.SetInt(MoneyKey, kStartingMoney);
        prefs.SetInt(MoneyInitKey, 1);
        prefs.Save();
    }
    _money = prefs.GetInt(MoneyKey, 0);
    engine::LogInfo("Loaded Money = {}", _money);
    Refresh();
}

int PlayerInventory::GetCount(std::string_view key) const {
    auto it = _resources.find(key);
    return it == _resources.end() ? 0 : it->second;
}

void PlayerInventory::SetMoney(int balance) {
    _money = balance;
    // Written at once; the store reaches the disk with the frame's commit or the next save.
    GetWorld().Prefs().SetInt(MoneyKey, _money);
    engine::LogInfo("Current Money = {}", _money);
    OnMoneyChanged.Raise(_money);
    Refresh();
}

void PlayerInventory::AddMoney(int delta) {
    if (delta < 0) {
        engine::LogWarning("PlayerInventory: AddMoney({}) refused; a payment goes through ReduceMoney", delta);
        return;
    }
    // The sum is taken in 64 bits so it can be compared before narrowing: 2147483000 + 1000 is
    // stored as 2147483647 and does not wrap.
    const long long sum = static_cast<long long>(_money) + delta;
    SetMoney(sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(sum));
}

void PlayerInventory::ReduceMoney(int delta) {
    if (delta < 0 || delta > _money) {
        engine::LogWarning("PlayerInventory: ReduceMoney({}) refused with a balance of {}", delta, _money);
        return;
    }
    SetMoney(_money - delta);
}

int PlayerInventory::AddResource(std::string_view key, int count) {
    if (count <= 0) return GetCount(key);
    auto it = _resources.find(key);
    if (it == _resources.end()) it = _resources.emplace(std::string(key), 0).first;
    const long long sum = static_cast<long long>(it->second) + count;
    it->second = sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(sum);
    const int now = it->second;
    OnResourceChanged.Raise(it->first, now);
    return now;
}

int PlayerInventory::RemoveResource(std::string_view key, int count) {
    auto it = _resources.find(key);
    if (it == _resources.end() || count <= 0) return 0;
    const int removed = std::min(count, it->second);
    it->second -= removed;
    // The name is copied because erasing the entry destroys the key that listeners are about to
    // receive.
    const std::string name = it->first;
    const int remaining = it->second;
    if (remaining <= 0) _resources.erase(it);
    OnResourceChanged.Raise(name, remaining);
    return removed;
}

void PlayerInventory::Refresh() {
    for (const engine::Handle<engine::TextGraphic>& handle : MoneyText)
        if (engine::TextGraphic* text = handle.Get()) text->SetText(std::to_string(_money));
}

}  // namespace game
