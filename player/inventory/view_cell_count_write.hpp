#pragma once
// A stack view with an icon, a count text ("5X"; nothing for a single unit)
// and a name text.
#include <string>
#include <string_view>

#include "player/inventory/interactive_cell.hpp"

namespace engine {
class Image;
class TextGraphic;
}  // namespace engine

namespace game::Inventory {

class ViewCellCountWrite : public InteractiveCell {
public:
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::TextGraphic> TextCount;
    engine::Handle<engine::TextGraphic> nameText;
    /// The count written last.
    int _count = 1;

    /// Shows the icon with `sprite` (a content sprite name).
    void SetIcon(std::string_view sprite);
    /// Writes the count text: the count and "X" above 1, empty otherwise. (The stack's own
    /// count is InteractiveCell::SetCount.)
    void SetCountText(int count);
    void ClearIcon() override;
    void SetName(std::string_view key);

    /// Shows Block's icon and the count.
    void UpdateView() override;

    static void Describe(engine::TypeBuilder<ViewCellCountWrite>& t);
};

}  // namespace game::Inventory
