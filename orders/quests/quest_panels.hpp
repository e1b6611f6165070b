#pragma once
// The two views of the quest chain: the HUD panel of the active quest and the
// list of every quest with its state.
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/core/transform.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/text_graphic.hpp"
#include "frame/localization/translatable_string.hpp"
#include "orders/quests/quest_data.hpp"

namespace game {

class QuestMainPanel final : public engine::Component {
public:
    static constexpr const char* kAllDoneText = "Все квесты выполнены";

    engine::Handle<engine::GameObject> DescriptionPanel;
    engine::Handle<engine::TextGraphic> descriptionText;
    engine::Handle<engine::TextGraphic> progressText;
    /// Not written.
    engine::Handle<engine::TextGraphic> rewardText;

    /// Null: every quest is done.
    void Bind(std::shared_ptr<QuestProgress> qp);
    const std::shared_ptr<QuestProgress>& Bound() const { return _cached; }

    static void Describe(engine::TypeBuilder<QuestMainPanel>& t) {
        t.Field("DescriptionPanel", &QuestMainPanel::DescriptionPanel);
        t.Field("descriptionText", &QuestMainPanel::descriptionText);
        t.Field("progressText", &QuestMainPanel::progressText);
        t.Field("rewardText", &QuestMainPanel::rewardText);
    }

private:
    std::shared_ptr<QuestProgress> _cached;
};

class QuestListItem final : public engine::Component {
public:
    static constexpr const char* kNoDataText = "Нет данных";

    engine::Handle<engine::TextGraphic> titleText;
    engine::Handle<engine::TextGraphic> progressText;
    engine::Handle<engine::TextGraphic> rewardText;
    engine::Handle<engine::GameObject> stateReadyIamge;
    engine::Handle<engine::GameObject> stateProgressIamge;
    /// The money word.
    TranslatableString Coins;

    void Bind(const std::shared_ptr<QuestProgress>& qp);

    static void Describe(engine::TypeBuilder<QuestListItem>& t) {
        t.Field("titleText", &QuestListItem::titleText);
        t.Field("progressText", &QuestListItem::progressText);
        t.Field("rewardText", &QuestListItem::rewardText);
        t.Field("stateReadyIamge", &QuestListItem::stateReadyIamge);
        t.Field("stateProgressIamge", &QuestListItem::stateProgressIamge);
        t.Field("Coins", &QuestListItem::Coins);
    }
};

class QuestListPanel final : public engine::Component {
public:
    engine::Handle<engine::Transform> contentRoot;
    /// A row template (a scene object or a template's copy).
    engine::Handle<QuestListItem> itemPrefab;

    /// Replaces every row it made before with one row per progress, in order.
    void BindList(const std::vector<std::shared_ptr<QuestProgress>>& list);
    const std::vector<engine::Handle<QuestListItem>>& Items() const { return _items; }

    static void Describe(engine::TypeBuilder<QuestListPanel>& t) {
        t.Field("contentRoot", &QuestListPanel::contentRoot);
        t.Field("itemPrefab", &QuestListPanel::itemPrefab);
    }

private:
    std::vector<engine::Handle<QuestListItem>> _items;
};

}  // namespace game
