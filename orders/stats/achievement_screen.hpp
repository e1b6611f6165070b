#pragma once
// The statistics and achievements screen, made from the "Ach - Canvas"
// template on first use, and its rows.
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/core/transform.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_graphic.hpp"
#include "orders/stats/stats_data.hpp"

namespace game {

/// One statistic's row: its title, round value and total.
class StatDisplay final : public engine::Component {
public:
    /// Non-owning: the statistic lives in the run's collection.
    StatsData* LinkedStat = nullptr;
    engine::Handle<engine::TextGraphic> _title;
    engine::Handle<engine::TextGraphic> _totalT;
    engine::Handle<engine::TextGraphic> _roundT;
    bool initedListeners = false;

    void Init();
    void CheckStats();

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(engine::TypeBuilder<StatDisplay>& t) {
        t.Field("_title", &StatDisplay::_title);
        t.Field("_totalT", &StatDisplay::_totalT);
        t.Field("_roundT", &StatDisplay::_roundT);
    }

private:
    /// The statistic still exists (a row may outlive its run's collection at shutdown).
    bool StatAlive() const { return LinkedStat && !_statAlive.expired(); }

    engine::ListenerId _listener;
    std::weak_ptr<char> _statAlive;
};

/// One achievement's row: level, progress toward the goal and the collect button.
class AchievementDisplay final : public engine::Component {
public:
    engine::Handle<engine::TextGraphic> _title;
    engine::Handle<engine::TextGraphic> _levelT;
    engine::Handle<engine::TextGraphic> _progress;
    engine::Handle<engine::Image> _progressBar;
    engine::Handle<engine::Button> _collectRewardBtn;
    engine::Handle<engine::TextGraphic> _rewardT;
    engine::Handle<engine::TextGraphic> _roundT;
    /// Non-owning: the achievement lives in the run's collection.
    AchievementData* Achievement = nullptr;
    bool initedListeners = false;

    void Init();
    void Refresh();
    void OnClick_Collect();

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(engine::TypeBuilder<AchievementDisplay>& t) {
        t.Field("_title", &AchievementDisplay::_title);
        t.Field("_levelT", &AchievementDisplay::_levelT);
        t.Field("_progress", &AchievementDisplay::_progress);
        t.Field("_progressBar", &AchievementDisplay::_progressBar);
        t.Field("_collectRewardBtn", &AchievementDisplay::_collectRewardBtn);
        t.Field("_rewardT", &AchievementDisplay::_rewardT);
        t.Field("_roundT", &AchievementDisplay::_roundT);
    }

private:
    bool Alive() const { return Achievement && !_alive.expired(); }

    engine::ListenerId _listener;
    StatsData* _subscribedStat = nullptr;
    std::weak_ptr<char> _alive;
    bool _buttonWired = false;
};

class AchievementScreen final : public engine::Component {
public:
    static constexpr const char* kTemplateName = "Ach - Canvas";

    static AchievementScreen* Instance();
    /// Makes the screen from its template when there is none, shows it and lists the statistics.
    static void ShowScreen();

    bool showJustStats = false;
    engine::Handle<engine::GameObject> mainContainer;
    engine::Handle<engine::Transform> _achContent;
    engine::Handle<engine::GameObject> _achPrefab;
    engine::Handle<engine::GameObject> _statPrefab;

    void showScreen();
    void PopulateContentStats();
    void PopulateContentAchievements();
    void CloseScreen();

    void Awake() override;

    static void Describe(engine::TypeBuilder<AchievementScreen>& t) {
        t.Field("showJustStats", &AchievementScreen::showJustStats);
        t.Field("mainContainer", &AchievementScreen::mainContainer);
        t.Field("_achContent", &AchievementScreen::_achContent);
        t.Field("_achPrefab", &AchievementScreen::_achPrefab);
        t.Field("_statPrefab", &AchievementScreen::_statPrefab);
    }

private:
    void ClearContent();
};

/// The button that opens the screen.
class AchScreenBtn final : public engine::Component {
public:
    void OnClick_ShowScreen() { AchievementScreen::ShowScreen(); }
    static void Describe(engine::TypeBuilder<AchScreenBtn>&) {}
};

}  // namespace game
