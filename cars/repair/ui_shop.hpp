#pragma once
// The repair scene's parts shop: the parts the order's shop sells, one cell
// each, in three category lists (body, transmission, engine). The shop
// tutorial dims every cell but one.
#include <memory>
#include <string>
#include <vector>

#include "cars/repair/shop_cell.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/core/transform.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/button.hpp"
#include "frame/interface/i_windows.hpp"
#include "frame/localization/translatable_string.hpp"

namespace game {

struct Order;
class DetailsName;

class UIShop final : public IWindows {
public:
    static constexpr std::string_view kTitle = "UIShop";
    /// Opacity of the cells the shop tutorial dims.
    static constexpr float kDimmedAlpha = 0.3f;

    /// The cell template.
    engine::Handle<ShopCell> cellPrefab;
    engine::Handle<engine::Transform> bodyParent;
    engine::Handle<engine::Transform> transmissionParent;
    engine::Handle<engine::Transform> engineParent;
    /// Name of the part-name table resource.
    std::string model = "DetailsName";
    /// The three category lists.
    engine::Handle<engine::GameObject> BodyVertical;
    engine::Handle<engine::GameObject> GearVertical;
    engine::Handle<engine::GameObject> EngineVertical;
    engine::Handle<engine::Button> Close;
    /// Toast when a bought part would find no free cell in the strip.
    TranslatableString stripFullText;

    std::string WindowTitle() const override { return std::string(kTitle); }

    /// Empties the three lists, then fills them with the order's shop. Without an
    /// order, a shop name or a loadable shop the lists stay empty (logged).
    void LoadShop(const Order* order, ShopCell::PayAction payAction);
    void SelectBody();
    void SelectGear();
    void SelectEngine();

    /// Only cell `visibleIndex` of the visible list (body when none is) stays
    /// opaque and usable; the others are dimmed and let the pointer through.
    void SetVisibleCellOnly(int visibleIndex);
    /// Every cell of the three lists opaque, usable and catching the pointer again.
    void RestoreAllCellsAlpha();

    /// The live cells of a list in order (cells being destroyed are left out).
    static std::vector<engine::GameObject*> CellsOf(engine::Transform* container);

    static void Describe(engine::TypeBuilder<UIShop>& t);

private:
    engine::Transform* VisibleContainer() const;
    void ShowList(engine::GameObject* shown);
};

}  // namespace game
