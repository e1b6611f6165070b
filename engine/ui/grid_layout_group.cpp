/*
 * Arranges children in equal cells, filling along startAxis from startCorner. The input methods
 * report the width and height the grid asks for; SetCellsAlongAxis then sizes the children on axis
 * 0 and places them on axis 1. Order matters: the horizontal input calls the base class before
 * reading _rectChildren, and without a fixed count the rows depend on the rect's current width,
 * which must be settled before the vertical input.
 */
#include "engine/ui/grid_layout_group.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {
// Rounds up, with a small bias against float error on exact divisions: 7 by 3 gives 3, 6 by 3
// stays 2. A divisor of zero or less yields 0.
int CeilDiv(int count, int per) {
    return per <= 0 ? 0 : static_cast<int>(std::ceil(float(count) / float(per) - 0.001f));
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(_rectChildren.size());
    int minColumns = 0;
    int preferredColumns = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount;
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, constraintCount);
    } else {
        minColumns = 1;
        // Aims for a roughly square grid: 10 children prefer 4 columns, though the minimum is a
        // single one.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(float(count))));
    }
    const float pad = float(padding.Horizontal());
    // n cells have n - 1 gaps, hence the one spacing taken off. Three columns of 100 with spacing
    // 10 and padding 20 need 20 + 330 - 10 = 340.
    SetLayoutInputForAxis(pad + (cellSize.x + spacing.x) * float(minColumns) - spacing.x,
                          pad + (cellSize.x + spacing.x) * float(preferredColumns) - spacing.x, -1.f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(_rectChildren.size());
    int minRows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = CeilDiv(count, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = constraintCount;
    } else {
        const float width = GetRectTransform().Rect().width;
        // Inverts the width formula: 340 - 20 + 10 = 330, over 110, gives 3 columns, so 10
        // children need 4 rows. The 0.001 keeps an exact fit from being floored to one column
        // fewer.
        const int cellCountX =
            std::max(1, static_cast<int>(std::floor((width - float(padding.Horizontal()) + spacing.x + 0.001f) /
                                                    (cellSize.x + spacing.x))));
        minRows = static_cast<int>(std::ceil(float(count) / float(cellCountX)));
    }
    const float h = float(padding.Vertical()) + (cellSize.y + spacing.y) * float(minRows) - spacing.y;
    SetLayoutInputForAxis(h, h, -1.f, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const int count = static_cast<int>(_rectChildren.size());
    if (axis == 0) {
        // Widths now; positions need both axes, so they are set in the vertical pass.
        for (RectTransform* child : _rectChildren) {
            glm::vec2 amin = child->AnchorMin(), amax = child->AnchorMax();
            // Both anchors share one point, so the size delta below can be the cell size itself.
            amin = amax = glm::vec2(0.f, 1.f);
            child->SetAnchorMin(amin);
            child->SetAnchorMax(amax);
            child->SetSizeDelta(cellSize);
        }
        return;
    }
    const UiRect r = GetRectTransform().Rect();
    const float width = r.width;
    const float height = r.height;
    int cellCountX = 1;
    int cellCountY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = constraintCount;
        // Rounds up in integers: 7 children in 3 columns take 2 + 1 = 3 rows. When they fit in one
        // row, the count stays 1.
        if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = constraintCount;
        if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        // A step of zero or less would make the division meaningless, so the count is treated as
        // unlimited; the clamps below bring it down to what the children use.
        cellCountX =
            cellSize.x + spacing.x <= 0.f
                ? INT_MAX
                : std::max(1, static_cast<int>(std::floor((width - float(padding.Horizontal()) + spacing.x + 0.001f) /
                                                          (cellSize.x + spacing.x))));
        cellCountY =
            cellSize.y + spacing.y <= 0.f
                ? INT_MAX
                : std::max(1, static_cast<int>(std::floor((height - float(padding.Vertical()) + spacing.y + 0.001f) /
                                                          (cellSize.y + spacing.y))));
    }
    // Splits the corner into two mirror flags: value 1 flips x, 2 flips y, 3 flips both.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        // The wrap length stays unclamped while actualX and actualY shrink to the cells in use, so
        // alignment works on the occupied block. Two children in a row with room for four give
        // actualX 2.
        cellsPerMainAxis = cellCountX;
        actualX = std::clamp(cellCountX, 1, std::max(1, count));
        actualY = std::clamp(cellCountY, 1, std::max(1, CeilDiv(count, cellsPerMainAxis)));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, std::max(1, count));
        actualX = std::clamp(cellCountX, 1, std::max(1, CeilDiv(count, cellsPerMainAxis)));
    }
    const glm::vec2 required(float(actualX) * cellSize.x + float(actualX - 1) * spacing.x,
                             float(actualY) * cellSize.y + float(actualY - 1) * spacing.y);
    const glm::vec2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < count; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            // With 4 cells per row, child 6 lands at column 2, row 1; filling by columns of 4
            // swaps that to column 1, row 2.
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        // Mirrors within the occupied block: with 4 columns, column 0 becomes 3, so a partly
        // filled last row hugs the right side.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        RectTransform& child = *_rectChildren[static_cast<std::size_t>(i)];
        // Sets x here as well as y, because the axis 0 pass returned before placing anything.
        SetChildAlongAxis(child, 0, start.x + (cellSize.x + spacing.x) * float(px), cellSize.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize.y + spacing.y) * float(py), cellSize.y);
    }
}

void GridLayoutGroup::Describe(TypeBuilder<GridLayoutGroup>& t) {
    t.Base<LayoutGroup>();
    t.Field("cellSize", &GridLayoutGroup::cellSize);
    t.Field("spacing", &GridLayoutGroup::spacing);
    t.Field("startCorner", &GridLayoutGroup::startCorner);
    t.Field("startAxis", &GridLayoutGroup::startAxis);
    t.Field("constraint", &GridLayoutGroup::constraint);
    t.Field("constraintCount", &GridLayoutGroup::constraintCount);
}

}  // namespace engine
