#pragma once
// Children in cells of one size, filled row by row (or column by column) from a start corner.
#include <glm/glm.hpp>

#include "engine/ui/layout_group.hpp"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    glm::vec2 cellSize{100.f, 100.f};
    glm::vec2 spacing{0.f};
    Corner startCorner = Corner::UpperLeft;
    /// Horizontal: fill a row, then the next one.
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    /// Columns (FixedColumnCount) or rows (FixedRowCount).
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

    static void Describe(TypeBuilder<GridLayoutGroup>& t);

private:
    void SetCellsAlongAxis(int axis);
};

}  // namespace engine
