#pragma once
// One card of the order board: the order's text, car and customer pictures,
// reward, experience and damaged part groups, with its accept and reject buttons.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_graphic.hpp"
#include "orders/model/order.hpp"

namespace game {

class UIOrderCell final : public engine::Component {
public:
    /// The icon of one part group; lit while a part it lists is damaged.
    struct DamageView {
        engine::Handle<engine::Image> image;
        std::vector<std::string> key;
        bool operator==(const DamageView&) const = default;
        static void Describe(engine::TypeBuilder<DamageView>& t) {
            t.Field("image", &DamageView::image);
            t.Field("key", &DamageView::key);
        }
    };

    engine::Handle<engine::TextGraphic> orderText;
    engine::Handle<engine::TextGraphic> coinsTextReward;
    engine::Handle<engine::TextGraphic> expText;
    engine::Handle<engine::Image> car;
    engine::Handle<engine::Image> client;
    std::vector<DamageView> damageDetailView;
    engine::Handle<engine::Button> Accept;
    engine::Handle<engine::Button> Reject;

    /// The order shown; null on an empty card.
    std::shared_ptr<const Order> OrderView;
    /// The lift that holds the accepted order, as last set; the presenter
    /// finds the lift by the order itself.
    int ElevatorID = -1;

    void SetOrder(std::shared_ptr<const Order> order);
    /// Black for every group, then white for the first group listing each part.
    void SetViewDamage(const std::vector<std::string>& damage);
    /// The tutorial steps a press of Accept moves on.
    void Tutor();
    void SetButtons(bool acceptShown, bool rejectShown);

    void Start() override;

    static void Describe(engine::TypeBuilder<UIOrderCell>& t);
};

}  // namespace game
