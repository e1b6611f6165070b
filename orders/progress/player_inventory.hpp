#pragma once
// A second money store under "PlayerMoney" (also shown by the interface
// shell's money counter) with a set of counted resources, for scenes that use
// it through interface events. The balance never goes below zero.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/text_graphic.hpp"

namespace game {

class PlayerInventory final : public engine::Component {
public:
    static constexpr const char* MoneyKey = "PlayerMoney";
    static constexpr const char* MoneyInitKey = "PlayerMoneyInitialized";
    static constexpr int kStartingMoney = 200;

    /// The first inventory created; null when none is alive.
    static PlayerInventory* Instance();

    std::vector<engine::Handle<engine::TextGraphic>> MoneyText;
    /// Raised with the key and its new count.
    engine::Event<const std::string&, int> OnResourceChanged;
    /// Raised with the new balance.
    engine::Event<int> OnMoneyChanged;

    int Money() const { return _money; }
    const std::map<std::string, int, std::less<>>& Resources() const { return _resources; }
    int GetCount(std::string_view key) const;

    /// A negative delta is refused (logged); the balance saturates at the int range.
    void AddMoney(int delta);
    /// Refused (logged, nothing changes) for a negative delta or one the balance does not cover.
    void ReduceMoney(int delta);
    /// Count <= 0 returns the current count unchanged; else the new count.
    int AddResource(std::string_view key, int count);
    /// The amount removed: min(count, held); 0 when absent or count <= 0.
    int RemoveResource(std::string_view key, int count);
    void RewardAddMoney() {}

    void Awake() override;
    void Start() override;

    static void Describe(engine::TypeBuilder<PlayerInventory>& t) {
        t.Field("MoneyText", &PlayerInventory::MoneyText);
    }

private:
    void SetMoney(int balance);
    void Refresh();

    std::map<std::string, int, std::less<>> _resources;
    int _money = 0;
};

}  // namespace game
