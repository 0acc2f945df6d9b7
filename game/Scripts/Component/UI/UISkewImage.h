#pragma once
// An interface image whose corners an artist can move: the image's mesh is built as
// usual, then vertex 0 moves by the lower-left offset, 1 by the upper-left, 2 by the
// upper-right and every further one by the lower-right. A simple image has one vertex per
// corner; a sliced or filled one moves all its vertices from the fourth on together.
#include <vector>

#include "engine/ui/Image.h"

namespace Tallmoor {

class UISkewImage : public engine::Image {
    ENGINE_OBJECT(UISkewImage, engine::Image)
public:
    engine::Vector3 OffsetUpperLeft() const { return offsetUpperLeft; }
    void SetOffsetUpperLeft(engine::Vector3 value);
    engine::Vector3 OffsetUpperRight() const { return offsetUpperRight; }
    void SetOffsetUpperRight(engine::Vector3 value);
    engine::Vector3 OffsetLowerLeft() const { return offsetLowerLeft; }
    void SetOffsetLowerLeft(engine::Vector3 value);
    engine::Vector3 OffsetLowerRight() const { return offsetLowerRight; }
    void SetOffsetLowerRight(engine::Vector3 value);

    // In vertex order: 0 lower-left, 1 upper-left, 2 upper-right, anything else lower-right.
    engine::Vector3 GetOffsetVector(int index) const;

    static void Bind(engine::TypeBuilder<UISkewImage>& b);

protected:
    void ModifyMesh(std::vector<engine::UIVertex>& vertices) override;

private:
    // Authored, in the image's local units.
    engine::Vector3 offsetUpperLeft{};
    engine::Vector3 offsetUpperRight{};
    engine::Vector3 offsetLowerLeft{};
    engine::Vector3 offsetLowerRight{};
};

}  // namespace Tallmoor
