#include "frame/wallet/level.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

#include <fmt/format.h>

#include "cars/base_saves.hpp"
#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/world.hpp"
#include "engine/event/static_event.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/util/text.hpp"
#include "frame/bases/frame_run_state.hpp"
#include "frame/persistence/prefs_sync.hpp"
#include "frame/persistence/save_load.hpp"
#include "frame/wallet/complete_order_ui.hpp"

namespace game {
namespace {
engine::ResettableStatic<engine::Handle<Level>> gInstance;

/// A whole decimal integer, surrounding white space and a leading '+' allowed.
bool ParseInt(std::string_view field, int& out) {
    const std::string trimmed = engine::Trim(field);
    std::string_view text = trimmed;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}
}  // namespace

Level* Level::Instance() { return gInstance->Get(); }

engine::Event<int>& Level::OnLevelUp() {
    static engine::StaticEvent<int> ev;
    return ev;
}

int Level::GetExpOnLevelUp() const {
    if (_levelId < 0 || _levelId >= static_cast<int>(expOnLevel.size())) return 0;
    return expOnLevel[static_cast<std::size_t>(_levelId)];
}

std::string Level::Record() const { return fmt::format("{} {} {}", _levelId, _exp, NumeratorOrder); }

void Level::Awake() {
    *gInstance = this;
    Save();
    OnLevelCheck.Raise(_levelId);
}

void Level::OnDestroy() { WriteRecord(true); }

void Level::OnApplicationPause(bool paused) {
    if (!paused) return;
    BaseSaves::Instance().SaveLevel(_levelId);
    WriteRecord(false);
}

void Level::WriteRecord(bool duringDestroy) {
    const std::string record = Record();
    if (!duringDestroy) {
        SaveLoad::SetString(nameSaveLevel, record);
        PrefsSync::SaveData(nameSaveLevel, record);
        return;
    }
    // The world may be tearing down: write its store directly, and report to
    // the watcher only while its run state is still there.
    engine::World& world = GetWorld();
    world.Prefs().SetString(nameSaveLevel, record);
    if (world.FindObjectOfType<FrameRunState>(true)) PrefsSync::SaveData(nameSaveLevel, record);
}

void Level::Save() {
    const std::string text = GetWorld().Prefs().GetString(nameSaveLevel, "");
    const std::vector<std::string> fields = engine::Split(text, ' ');
    if (text.empty() || fields.size() < 3) {
        _exp = 0;
        _levelId = 1;
        return;
    }
    int level = 0;
    if (ParseInt(fields[0], level) && level >= 1) {
        _levelId = level;
        BaseSaves::Instance().SaveLevel(level);
    } else {
        // A damaged level field: the typed copy made at every good read keeps the player's level.
        const int kept = BaseSaves::Instance().GetPlayerLevel();
        _levelId = kept >= 1 ? kept : 1;
        engine::LogWarning("Level record '{}' under '{}' holds no valid level; level {} kept", text, nameSaveLevel,
                           _levelId);
    }
    int exp = 0;
    _exp = ParseInt(fields[1], exp) ? exp : 0;
    // The board picks its next offer by this count: a damaged negative one reads as none.
    int orders = 0;
    NumeratorOrder = ParseInt(fields[2], orders) && orders >= 0 ? orders : 0;
}

void Level::ResetLevelOrder() { BaseSaves::Instance().WriteData(kCurrentOrderForLevelKey, 0); }

void Level::NextLevel() {
    WriteRecord(false);
    Save();
}

void Level::SelectLevel() {
    const int top = std::max(1, maxLevel);
    if (_levelId >= top) {
        _levelId = top;
        engine::LogInfo("_levelId = maxLevel = {}", _levelId);
        return;
    }
    // One level per check: a surplus carries into the next level and counts at the next check.
    const int need = GetExpOnLevelUp();
    if (_exp >= need) {
        _exp -= need;
        NumeratorOrder = 0;
        ++_levelId;
        engine::LogInfo("Uplevel + {}", _levelId);
        ResetLevelOrder();
        OnLevelUp().Raise(_levelId);
        NextLevel();
    }
    PrefsSync::SaveData(nameSaveLevel, Record());
}

void Level::AddExperience(int expAdd) {
    // Saturated: a huge reward must not wrap the experience round to a negative number.
    const long long sum = static_cast<long long>(_exp) + expAdd;
    _exp = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    SelectLevel();
    OnLevelCheck.Raise(_levelId);
}

void Level::UpOrder(int expAdd, int money) {
    if (CompleteOrderUI* notice = CompleteOrderUI::Instance()) {
        notice->CompleteOrder(money, expAdd);
    } else {
        engine::LogInfo("UpOrder: no order-complete notice in this scene");
    }
    AddExperience(expAdd);
    engine::LogInfo("UpOrder");
    PrefsSync::SaveData(nameSaveLevel, Record());
}

void Level::UpTuningOrder(int money, int expAdd) {
    if (CompleteOrderUI* notice = CompleteOrderUI::Instance()) {
        notice->CompleteTuningOrder(money, expAdd);
    } else {
        engine::LogInfo("UpTuingOrder: no order-complete notice in this scene");
    }
    AddExperience(expAdd);
    engine::LogInfo("UpTuingOrder");
}

void Level::Addlevel(int expAdd) {
    AddExperience(expAdd);
    engine::LogInfo("UpOrder");
}

void Level::DownOrder() {
    NumeratorOrder = std::max(0, NumeratorOrder - 1);
    SelectLevel();
    OnLevelCheck.Raise(_levelId);
}

}  // namespace game
