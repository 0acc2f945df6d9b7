#pragma once
// Children in cells of one size, filled row by row or column by column from a corner.
// Without a constraint the number of columns (or rows) is what fits the group's width
// (or height).
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
    ENGINE_OBJECT(GridLayoutGroup, LayoutGroup)
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Corner startCorner() const { return startCorner_; }
    void SetStartCorner(Corner v) { Set(startCorner_, v); }
    Axis startAxis() const { return startAxis_; }
    void SetStartAxis(Axis v) { Set(startAxis_, v); }
    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 v) { Set(cellSize_, v); }
    Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 v) { Set(spacing_, v); }
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint v) { Set(constraint_, v); }
    // At least 1.
    int constraintCount() const { return constraintCount_ < 1 ? 1 : constraintCount_; }
    void SetConstraintCount(int v) { Set(constraintCount_, v < 1 ? 1 : v); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    static void Bind(TypeBuilder<GridLayoutGroup>& b);

private:
    template <class V>
    void Set(V& field, V v) {
        if (field == v) return;
        field = v;
        SetDirty();
    }
    void SetCellsAlongAxis(int axis);

    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Vector2 cellSize_{100, 100};
    Vector2 spacing_{0, 0};
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace engine
