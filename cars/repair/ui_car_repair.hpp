#pragma once
// The repair scene's main window: the status sign (done, a part broken, a part
// not fitted), the broken-part counter, the layer, help, shop, warehouse and
// exit buttons, the bolt badge, and the panel that slides to the engine or
// transmission position with the layer shown.
#include <string>

#include <glm/glm.hpp>

#include "cars/repair/select_notif_check.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/core/transform.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/routine/scheduler.hpp"
#include "engine/routine/task.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text_graphic.hpp"
#include "frame/interface/i_windows.hpp"
#include "frame/localization/translatable_string.hpp"

namespace game {

class UICarRepair final : public IWindows {
public:
    static constexpr std::string_view kTitle = "UICarRepair";

    /// The status signs by index.
    enum Sign : int { kDone = 0, kSets = 1, kBreaks = 2 };

    engine::Handle<engine::Button> ShopOpen;
    engine::Handle<engine::Button> ShopOpenTutorial;
    engine::Handle<engine::Button> OpenWare;
    engine::Handle<engine::Button> ExitRepair;
    /// The bolt badge.
    SelectNotifCheckEvent BoltCheck;
    engine::Handle<engine::Button> SelectLayerMain;
    engine::Handle<engine::Button> SelectLayerMid;
    engine::Handle<engine::Button> SelectLayerEnd;
    engine::Handle<engine::Button> HelpBTN;
    /// The car is done; a part is broken; a part is not fitted.
    engine::Handle<engine::GameObject> done;
    engine::Handle<engine::GameObject> breaks;
    engine::Handle<engine::GameObject> sets;
    engine::Handle<engine::TextGraphic> counterBreakDetail;
    /// The counter's text; "{0}" is the count.
    TranslatableString format;
    /// The sliding panel and its two far positions.
    engine::Handle<engine::Transform> Target;
    engine::Handle<engine::Transform> TargetTransmission;
    engine::Handle<engine::Transform> TargetEngine;
    /// Seconds one slide takes.
    float moveDuration = 0.5f;

    std::string WindowTitle() const override { return std::string(kTitle); }

    /// Shows the sign of `index` (0 done, 1 sets, 2 breaks) and hides the others; any other value shows none.
    void SetViewNotif(int index);
    void SetTextCount(int count);

    /// Slide from the start position to the engine or transmission position; back from wherever it is.
    void SelectTransform_for_Engine();
    void SelectTransform_for_Transmission();
    void UnSelect_Engine();

    const glm::vec3& InitialPosition() const { return _initialPosition; }
    bool IsSliding() const { return _moving; }

    void Start() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<UICarRepair>& t);

private:
    void Slide(glm::vec3 from, glm::vec3 to);
    engine::Routine Move(glm::vec3 from, glm::vec3 to);

    glm::vec3 _initialPosition{0.f};
    engine::RoutineHandle _moveRoutine;
    bool _moving = false;
    int _shownSign = -1;
    int _shownCount = -1;
};

}  // namespace game
