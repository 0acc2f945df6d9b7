/*
 * Places children in a grid of equal cells. The calculate methods turn the child count and the
 * constraint into the group's wanted size, and the set methods write the children's rectangles.
 * The order matters: a flexible grid's row count comes from the width the group already has, so
 * the horizontal passes must be done before the vertical calculation. Cell positions need both
 * axes and are therefore written in the vertical pass, while the horizontal one writes widths.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(GridLayoutGroup, "engine.GridLayoutGroup")

namespace {
// Rounds up, so 7 children in rows of 3 need 3 rows. The sum is done in long long because Fit may
// return INT_MAX as the divisor, which would overflow an int.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : static_cast<int>((static_cast<long long>(a) + b - 1) / b); }

// How many cells of `cell` with `spacing` fit in `space`; at least one.
int Fit(float space, float cell, float spacing) {
    // With no positive step from cell to cell there is no limit on how many fit, and the division
    // below would be meaningless.
    if (cell + spacing <= 0) return INT_MAX;
    // n cells have only n - 1 gaps, so one spacing is added to the space before dividing: 320 wide
    // with cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps an exact fit from
    // losing a cell to float rounding.
    const double n = std::floor((static_cast<double>(space) + spacing + 0.001) / (cell + spacing));
    return n < 1 ? 1 : (n > INT_MAX ? INT_MAX : static_cast<int>(n));
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(rectChildren().size());
    int minColumns = 0, preferredColumns = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount();
    } else if (constraint_ == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(n, constraintCount());
    } else {
        // A flexible grid can shrink to one column and would like to be about square: 10 children
        // prefer ceil(3.16) = 4 columns.
        minColumns = 1;
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    }
    const float pad = static_cast<float>(padding_.horizontal());
    // The last column has no gap after it, hence the spacing taken off: 3 columns of 100 with
    // spacing 10 and padding 20 give 20 + 330 - 10 = 340. The -1 states no flexible preference.
    SetLayoutInputForAxis(pad + (cellSize_.x + spacing_.x) * static_cast<float>(minColumns) - spacing_.x,
                          pad + (cellSize_.x + spacing_.x) * static_cast<float>(preferredColumns) - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = static_cast<int>(rectChildren().size());
    int rows = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        rows = CeilDiv(n, constraintCount());
    } else if (constraint_ == Constraint::FixedRowCount) {
        rows = constraintCount();
    } else {
        // Reads the width as it stands now, so a stale width here would give the wrong number of
        // rows and so the wrong height.
        const int columns = Fit(SizeOnAxis(0) - static_cast<float>(padding_.horizontal()), cellSize_.x, spacing_.x);
        rows = CeilDiv(n, columns);
    }
    const float size =
        static_cast<float>(padding_.vertical()) + (cellSize_.y + spacing_.y) * static_cast<float>(rows) - spacing_.y;
    SetLayoutInputForAxis(size, size, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }

void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = rectChildren();
    const int n = static_cast<int>(children.size());
    if (axis == 0) {
        // Sizes first; positions need both axes and come with the vertical pass.
        for (RectTransform* child : children) SetChildAlongAxis(child, 0, 0, cellSize_.x);
        return;
    }
    for (RectTransform* child : children) SetChildAlongAxis(child, 1, 0, cellSize_.y);
    // Must come before the clamps below: std::clamp with a lower bound of 1 and an upper bound of
    // 0 is undefined.
    if (n == 0) return;

    int cellsX = 1, cellsY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellsX = constraintCount();
        cellsY = CeilDiv(n, cellsX);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellsY = constraintCount();
        cellsX = CeilDiv(n, cellsY);
    } else {
        cellsX = Fit(SizeOnAxis(0) - static_cast<float>(padding_.horizontal()), cellSize_.x, spacing_.x);
        cellsY = Fit(SizeOnAxis(1) - static_cast<float>(padding_.vertical()), cellSize_.y, spacing_.y);
    }
    // The corner's value holds two flags: the remainder is 1 for the right corners, the quotient 1
    // for the lower ones. LowerRight, 3, gives 1 and 1. Renumbering the enum would break this.
    const int cornerX = static_cast<int>(startCorner_) % 2;
    const int cornerY = static_cast<int>(startCorner_) / 2;
    int perMainAxis = 0, actualX = 0, actualY = 0;
    if (startAxis_ == Axis::Horizontal) {
        perMainAxis = cellsX;
        // Counts the columns and rows in use rather than those that would fit, so that alignment
        // works on the block of children: 3 children in a row with room for 5 give actualX = 3.
        actualX = std::clamp(cellsX, 1, n);
        actualY = std::clamp(cellsY, 1, CeilDiv(n, perMainAxis));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, n);
        actualX = std::clamp(cellsX, 1, CeilDiv(n, perMainAxis));
    }
    const Vector2 required{static_cast<float>(actualX) * cellSize_.x + static_cast<float>(actualX - 1) * spacing_.x,
                           static_cast<float>(actualY) * cellSize_.y + static_cast<float>(actualY - 1) * spacing_.y};
    const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int x = 0, y = 0;
        // The main axis takes the remainder and the other the quotient. With 3 per line, child 4
        // lands at x = 1, y = 1 when filling rows.
        if (startAxis_ == Axis::Horizontal) {
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        // Starting from the right or the bottom mirrors the index within the used block: with 3
        // columns, 0 becomes 2 and 2 becomes 0.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(children[static_cast<size_t>(i)], 0,
                          start.x + (cellSize_.x + spacing_.x) * static_cast<float>(x), cellSize_.x);
        SetChildAlongAxis(children[static_cast<size_t>(i)], 1,
                          start.y + (cellSize_.y + spacing_.y) * static_cast<float>(y), cellSize_.y);
    }
}

void GridLayoutGroup::Bind(TypeBuilder<GridLayoutGroup>& b) {
    // The fields are bound by member pointer, not through the setters, which is why
    // constraintCount() applies its lower limit of 1 again on reading.
    b.Field("startCorner", &GridLayoutGroup::startCorner_)
        .Field("startAxis", &GridLayoutGroup::startAxis_)
        .Field("cellSize", &GridLayoutGroup::cellSize_)
        .Field("spacing", &GridLayoutGroup::spacing_)
        .Field("constraint", &GridLayoutGroup::constraint_)
        .Field("constraintCount", &GridLayoutGroup::constraintCount_);
}

}  // namespace engine
