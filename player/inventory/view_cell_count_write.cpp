/*
 * Writes a stack's icon, count and name into UI elements reached through handles. UpdateView
 * pushes Block's icon and Count through the two setters, and an element whose handle gives null is
 * skipped, so a view may lack some of them.
 */
#include "player/inventory/view_cell_count_write.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_graphic.hpp"

namespace game::Inventory {

void ViewCellCountWrite::SetIcon(std::string_view sprite) {
    engine::Image* image = icon.Get();
    if (!image) return;
    // ClearIcon switches the image's object off, so showing an icon has to switch it on again.
    image->GetGameObject().SetActive(true);
    image->sprite = std::string(sprite);
}

void ViewCellCountWrite::SetCountText(int count) {
    engine::TextGraphic* text = TextCount.Get();
    if (!text) return;
    text->SetText(count > 1 ? std::to_string(count) + "X" : std::string());
    // Reached only when there is a text, so _count matches what was last written.
    _count = count;
}

void ViewCellCountWrite::ClearIcon() {
    if (engine::Image* image = icon.Get()) image->GetGameObject().SetActive(false);
}

void ViewCellCountWrite::SetName(std::string_view key) {
    if (engine::TextGraphic* text = nameText.Get()) text->SetText(std::string(key));
}

void ViewCellCountWrite::UpdateView() {
    SetIcon(Block.icon);
    SetCountText(Count);
}

void ViewCellCountWrite::Describe(engine::TypeBuilder<ViewCellCountWrite>& t) {
    t.Base<InteractiveCell>();
    t.Field("icon", &ViewCellCountWrite::icon);
    t.Field("TextCount", &ViewCellCountWrite::TextCount);
    t.Field("nameText", &ViewCellCountWrite::nameText);
    t.Field("_count", &ViewCellCountWrite::_count);
}

}  // namespace game::Inventory
