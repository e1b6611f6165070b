/*
 * Turns quest progress into text and marks: the HUD panel shows the active quest, and the list
 * makes one row per quest by copying a template and binding each copy. The views do not follow
 * later changes of a progress by themselves, so the manager must bind them again after each one.
 */
#include "orders/quests/quest_panels.hpp"

#include <fmt/format.h>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"

namespace game {
namespace {
// An unset or dead handle is skipped, so a panel may lack any of its texts.
void SetText(const engine::Handle<engine::TextGraphic>& handle, std::string text) {
    if (engine::TextGraphic* t = handle.Get()) t->SetText(std::move(text));
}
void SetShown(const engine::Handle<engine::GameObject>& handle, bool shown) {
    if (engine::GameObject* go = handle.Get()) go->SetActive(shown);
}
}  // namespace

void QuestMainPanel::Bind(std::shared_ptr<QuestProgress> qp) {
    // Kept even when null, so Bound() tells that no quest is active.
    _cached = std::move(qp);
    if (!_cached || !_cached->data) {
        SetShown(DescriptionPanel, false);
        SetText(descriptionText, kAllDoneText);
        SetText(progressText, "");
        return;
    }
    SetShown(DescriptionPanel, true);
    SetText(descriptionText, _cached->data->description.GetString());
    SetText(progressText, fmt::format("{}/{}", _cached->currentCount, _cached->data->requiredCount));
}

void QuestListItem::Bind(const std::shared_ptr<QuestProgress>& qp) {
    if (!qp || !qp->data) {
        SetText(titleText, kNoDataText);
        SetText(progressText, "");
        SetText(rewardText, "");
        return;
    }
    // Both marks go off first, then at most one comes on: claimed shows ready, unfinished shows
    // progress, and completed but unclaimed shows neither.
    SetShown(stateReadyIamge, false);
    SetShown(stateProgressIamge, false);
    const QuestData& quest = *qp->data;
    SetText(titleText, quest.description.GetString());
    SetText(progressText, fmt::format("{}/{}", qp->currentCount, quest.requiredCount));
    SetText(rewardText, fmt::format("{} {} | {} XP", quest.rewardCoins, Coins.GetString(), quest.rewardXP));
    if (qp->isClaimed) SetShown(stateReadyIamge, true);
    else if (!qp->isCompleted) SetShown(stateProgressIamge, true);
}

void QuestListPanel::BindList(const std::vector<std::shared_ptr<QuestProgress>>& list) {
    engine::World& world = GetWorld();
    // Old rows go before the template is checked, so a missing template leaves an empty list, not
    // a stale one.
    for (const engine::Handle<QuestListItem>& row : _items)
        if (QuestListItem* item = row.Get()) world.Destroy(&item->GetGameObject());
    _items.clear();
    QuestListItem* prefab = itemPrefab.Get();
    if (!prefab) {
        if (!list.empty()) engine::LogWarning("QuestListPanel: no row template; the list stays empty");
        return;
    }
    for (const std::shared_ptr<QuestProgress>& qp : list) {
        engine::GameObject* copy = world.Instantiate(prefab->GetGameObject(), contentRoot.Get());
        auto* row = copy ? copy->GetComponent<QuestListItem>() : nullptr;
        if (!row) continue;
        // The template may be inactive, and its copy with it.
        copy->SetActive(true);
        row->Bind(qp);
        _items.emplace_back(row);
    }
}

}  // namespace game
