#include "cars/repair/ui_car_repair.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/util/text.hpp"

namespace game {

void UICarRepair::SetViewNotif(int index) {
    // Raised on every part change, every frame of a drag: only a change of sign touches the objects.
    if (index == _shownSign) return;
    _shownSign = index;
    for (const auto& sign : {done, breaks, sets})
        if (engine::GameObject* go = sign.Get()) go->SetActive(false);
    engine::GameObject* shown = nullptr;
    if (index == kDone) shown = done.Get();
    if (index == kSets) shown = sets.Get();
    if (index == kBreaks) shown = breaks.Get();
    if (shown) shown->SetActive(true);
}

void UICarRepair::SetTextCount(int count) {
    if (count == _shownCount) return;
    engine::TextGraphic* label = counterBreakDetail.Get();
    if (!label) return;
    _shownCount = count;
    label->SetText(engine::Replace(format.GetString(), "{0}", std::to_string(count)));
}

void UICarRepair::SelectTransform_for_Engine() {
    if (engine::Transform* to = TargetEngine.Get()) Slide(_initialPosition, to->Position());
}

void UICarRepair::SelectTransform_for_Transmission() {
    if (engine::Transform* to = TargetTransmission.Get()) Slide(_initialPosition, to->Position());
}

void UICarRepair::UnSelect_Engine() {
    if (engine::Transform* target = Target.Get()) Slide(target->Position(), _initialPosition);
}

void UICarRepair::Slide(glm::vec3 from, glm::vec3 to) {
    if (!Target.Get()) return;
    // A new slide replaces the running one, so quick presses end where the last one goes.
    if (_moveRoutine) StopCoroutine(_moveRoutine);
    _moveRoutine = {};
    _moving = true;
    if (!GetGameObject().ActiveInHierarchy()) {
        // A hidden window cannot run a routine: the panel is put where the slide ends.
        Target->SetPosition(to);
        _moving = false;
        return;
    }
    _moveRoutine = StartCoroutine(Move(from, to));
}

engine::Routine UICarRepair::Move(glm::vec3 from, glm::vec3 to) {
    float elapsed = 0.f;
    while (elapsed < moveDuration) {
        const float t = std::clamp(elapsed / moveDuration, 0.f, 1.f);
        engine::Transform* target = Target.Get();
        if (!target) break;
        target->SetPosition(from + (to - from) * t);
        co_await engine::NextFrame();
        elapsed += GetWorld().Time().deltaTime;
    }
    if (engine::Transform* target = Target.Get()) target->SetPosition(to);
    _moving = false;
    _moveRoutine = {};
}

void UICarRepair::Start() {
    if (engine::Transform* target = Target.Get()) _initialPosition = target->Position();
    // The default sign only: the presenter initializes before the scene's first Start and
    // has already shown the car's real state, which a fixed sign must not cover.
    if (_shownSign < 0) SetViewNotif(kBreaks);
    // Besides the presenter's layer bindings: the panel follows the engine layer and comes back with the body.
    if (engine::Button* end = SelectLayerEnd.Get()) end->onClick.AddListener(this, &UICarRepair::SelectTransform_for_Engine);
    if (engine::Button* main = SelectLayerMain.Get()) main->onClick.AddListener(this, &UICarRepair::UnSelect_Engine);
}

void UICarRepair::OnDestroy() {
    if (engine::Button* end = SelectLayerEnd.Get()) end->onClick.RemoveListener(this, &UICarRepair::SelectTransform_for_Engine);
    if (engine::Button* main = SelectLayerMain.Get()) main->onClick.RemoveListener(this, &UICarRepair::UnSelect_Engine);
}

void UICarRepair::Describe(engine::TypeBuilder<UICarRepair>& t) {
    t.Field("ShopOpen", &UICarRepair::ShopOpen);
    t.Field("ShopOpenTutorial", &UICarRepair::ShopOpenTutorial);
    t.Field("OpenWare", &UICarRepair::OpenWare);
    t.Field("ExitRepair", &UICarRepair::ExitRepair);
    t.Field("BoltCheck", &UICarRepair::BoltCheck);
    t.Field("SelectLayerMain", &UICarRepair::SelectLayerMain);
    t.Field("SelectLayerMid", &UICarRepair::SelectLayerMid);
    t.Field("SelectLayerEnd", &UICarRepair::SelectLayerEnd);
    t.Field("HelpBTN", &UICarRepair::HelpBTN);
    t.Field("done", &UICarRepair::done);
    t.Field("breaks", &UICarRepair::breaks);
    t.Field("sets", &UICarRepair::sets);
    t.Field("counterBreakDetail", &UICarRepair::counterBreakDetail);
    t.Field("format", &UICarRepair::format);
    t.Field("Target", &UICarRepair::Target);
    t.Field("TargetTransmission", &UICarRepair::TargetTransmission);
    t.Field("TargetEngine", &UICarRepair::TargetEngine);
    t.Field("moveDuration", &UICarRepair::moveDuration);
}

}  // namespace game
