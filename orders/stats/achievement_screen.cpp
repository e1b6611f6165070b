/*
 * Fills the screen's rows from the run's statistics collection and keeps them current. The screen
 * makes a row from a prefab, hands it its statistic or achievement and calls `Init`, which
 * subscribes the row to `OnValueChanged` and draws it once; later changes redraw it through that
 * event. Rows hold plain pointers into the collection, so they keep a weak token beside them and
 * check it before following the pointer. Disabling a row unsubscribes it, and enabling it again
 * runs `Init` anew.
 */
#include "orders/stats/achievement_screen.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "frame/utilities/digit_formatter.hpp"

namespace game {
namespace {
engine::ResettableStatic<engine::Handle<AchievementScreen>> gScreen;

// Labels are optional: a handle that gives no text is skipped, so a template may leave some out.
void SetText(const engine::Handle<engine::TextGraphic>& handle, std::string text) {
    if (engine::TextGraphic* t = handle.Get()) t->SetText(std::move(text));
}
}  // namespace

// ---- StatDisplay ----

void StatDisplay::OnEnable() {
    // A row enabled before the screen has handed it a statistic does nothing here; the screen's
    // own `Init` call then does the work.
    if (!initedListeners && LinkedStat) Init();
}

void StatDisplay::Init() {
    if (initedListeners || !LinkedStat) return;
    _statAlive = LinkedStat->AliveToken();
    // Loads the stored total before it is drawn; without this the row could show a total that
    // leaves out earlier runs.
    LinkedStat->CheckInit();
    _listener = LinkedStat->OnValueChanged.Add(this, &StatDisplay::CheckStats);
    initedListeners = true;
    SetText(_title, LinkedStat->StatNameTranslatable.GetString());
    // The event comes only with a later change, so the current values are drawn right away.
    CheckStats();
}

void StatDisplay::OnDisable() {
    // When the token has expired the statistic is gone along with its listener list, so there is
    // nothing left to remove and the pointer must not be followed.
    if (initedListeners && StatAlive()) LinkedStat->OnValueChanged.Remove(_listener);
    initedListeners = false;
}

void StatDisplay::CheckStats() {
    if (!StatAlive()) return;
    SetText(_roundT, LinkedStat->GetRoundValueString());
    SetText(_totalT, LinkedStat->GetTotalValueString());
}

// ---- AchievementDisplay ----

void AchievementDisplay::OnEnable() {
    if (!initedListeners && Achievement) Init();
}

void AchievementDisplay::Init() {
    if (initedListeners || !Achievement) return;
    // An achievement lives in its statistic's list; without one it stands alone (kept alive by its owner).
    _alive = Achievement->LinkedStat ? Achievement->LinkedStat->AliveToken() : std::weak_ptr<char>();
    // `OnDisable` leaves the button listener in place, so this flag outlives `initedListeners`.
    // Without it each re-enabling would add another listener and one click would collect several
    // times.
    if (!_buttonWired) {
        if (engine::Button* button = _collectRewardBtn.Get()) {
            button->onClick.AddListener(this, &AchievementDisplay::OnClick_Collect);
            _buttonWired = true;
        }
    }
    // Remembered apart from the achievement's own link, so `OnDisable` unsubscribes from the very
    // statistic that was subscribed to.
    _subscribedStat = Achievement->LinkedStat;
    if (_subscribedStat) {
        _listener = _subscribedStat->OnValueChanged.Add(this, &AchievementDisplay::Refresh);
        // An open row asks for the statistic's `FrequantCheckInterval`, and `OnDisable` gives that
        // up again.
        _subscribedStat->FrequantCallbacks = true;
        SetText(_title, _subscribedStat->StatNameTranslatable.GetString());
    }
    initedListeners = true;
    Refresh();
}

void AchievementDisplay::OnDisable() {
    if (_subscribedStat && Alive()) {
        _subscribedStat->OnValueChanged.Remove(_listener);
        _subscribedStat->FrequantCallbacks = false;
    }
    _subscribedStat = nullptr;
    initedListeners = false;
}

void AchievementDisplay::Refresh() {
    if (!Alive()) return;
    const StatsData* stat = Achievement->LinkedStat;
    const int total = stat ? stat->TotalValue() : 0;
    const int goal = Achievement->NextGoal();
    SetText(_levelT, std::to_string(Achievement->currentLevel));
    SetText(_roundT, DigitFormatter::FormatNumber(stat ? stat->RoundValue() : 0));
    SetText(_progress, DigitFormatter::FormatNumber(total) + " / " + DigitFormatter::FormatNumber(goal));
    // A total of 150 toward a goal of 200 fills 0.75 of the bar, and 250 is clamped to a full one.
    // A goal of zero or less also shows full, which avoids the division.
    if (engine::Image* bar = _progressBar.Get())
        bar->SetFillAmount(goal > 0 ? std::clamp(static_cast<float>(total) / static_cast<float>(goal), 0.f, 1.f) : 1.f);
    SetText(_rewardT, DigitFormatter::FormatNumber(Achievement->rewardPerLevel));
    // The statistic is tested first, because `CanCollectReward` logs a warning when there is none.
    if (engine::Button* button = _collectRewardBtn.Get()) button->SetInteractable(stat && Achievement->CanCollectReward());
}

void AchievementDisplay::OnClick_Collect() {
    if (!Alive()) return;
    if (Achievement->LinkedStat && Achievement->CanCollectReward()) Achievement->CollectReward();
    // Collecting raises the level but not `OnValueChanged`, so the new level, goal and button
    // state have to be drawn here.
    Refresh();
}

// ---- AchievementScreen ----

AchievementScreen* AchievementScreen::Instance() { return gScreen->Get(); }

void AchievementScreen::Awake() { *gScreen = this; }

// Reuses the running screen when there is one. A new one is stored in `gScreen` here too, so
// `Instance()` does not depend on `Awake` having run.
void AchievementScreen::ShowScreen() {
    AchievementScreen* screen = Instance();
    if (!screen) {
        engine::World* world = engine::World::Current();
        engine::GameObject* prefab = world ? world->GetContent().LoadTemplate(kTemplateName) : nullptr;
        if (!prefab) return;  // the missing template is logged by the loader
        engine::GameObject* made = world->Instantiate(*prefab);
        screen = made ? made->GetComponentInChildren<AchievementScreen>(true) : nullptr;
        if (!screen) {
            engine::LogError("Instance was spawned but AchievementScreen component is missing");
            return;
        }
        *gScreen = screen;
    }
    screen->showScreen();
}

void AchievementScreen::showScreen() {
    if (engine::GameObject* container = mainContainer.Get()) container->SetActive(true);
    PopulateContentStats();
}

void AchievementScreen::ClearContent() {
    engine::Transform* content = _achContent.Get();
    if (!content) return;
    // Goes from the last child to the first, so the remaining indices hold even if a destroyed
    // child leaves the list at once.
    for (int i = content->ChildCount() - 1; i >= 0; --i) GetWorld().Destroy(&content->GetChild(i)->GetGameObject());
}

// The old rows go before the collection is checked, so a missing collection leaves an empty list
// rather than outdated rows.
void AchievementScreen::PopulateContentStats() {
    ClearContent();
    StatsCollectionSO* collection = StatsCollection();
    engine::GameObject* prefab = _statPrefab.Get();
    if (!collection || !prefab) return;
    for (StatsData* stat : collection->AllStatsList()) {
        engine::GameObject* row = GetWorld().Instantiate(*prefab, _achContent.Get());
        if (!row) continue;
        if (auto* display = row->GetComponent<StatDisplay>()) {
            display->LinkedStat = stat;
            // Called before the row is switched on; the `OnEnable` that follows finds the
            // listeners in place and does not subscribe twice.
            display->Init();
        }
        row->SetActive(true);
    }
}

// Lists the achievements of all listed statistics, in statistic order. The rows keep pointers to
// the elements of `LinkedAchievements`, so those elements must stay in place while rows exist.
void AchievementScreen::PopulateContentAchievements() {
    StatsCollectionSO* collection = StatsCollection();
    std::vector<AchievementData*> achievements;
    if (collection)
        for (StatsData* stat : collection->AllStatsList())
            for (AchievementData& achievement : stat->LinkedAchievements) achievements.push_back(&achievement);
    ClearContent();
    engine::GameObject* prefab = _achPrefab.Get();
    if (!prefab) return;
    for (AchievementData* achievement : achievements) {
        engine::GameObject* row = GetWorld().Instantiate(*prefab, _achContent.Get());
        if (!row) continue;
        if (auto* display = row->GetComponent<AchievementDisplay>()) {
            display->Achievement = achievement;
            display->Init();
        }
        row->SetActive(true);
    }
}

// Destroys the screen's object rather than hiding it; `ShowScreen` makes another when `Instance()`
// gives none.
void AchievementScreen::CloseScreen() { GetWorld().Destroy(&GetGameObject()); }

}  // namespace game
