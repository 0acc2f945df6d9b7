/*
 * Adds a corner offset to each vertex of the mesh the image has built. The setters store an offset
 * and mark the image dirty, which leads back to ModifyMesh.
 */
#include "game/Scripts/Component/UI/UISkewImage.h"

#include <cstddef>

#include "engine/core/TypeBuilder.h"

namespace Tallmoor {

ENGINE_REGISTER(UISkewImage, "Tallmoor.UISkewImage")

void UISkewImage::Bind(engine::TypeBuilder<UISkewImage>& b) {
    b.Field("offsetUpperLeft", &UISkewImage::offsetUpperLeft)
        .Field("offsetUpperRight", &UISkewImage::offsetUpperRight)
        .Field("offsetLowerLeft", &UISkewImage::offsetLowerLeft)
        .Field("offsetLowerRight", &UISkewImage::offsetLowerRight);
}

void UISkewImage::SetOffsetUpperLeft(engine::Vector3 value) {
    offsetUpperLeft = value;
    // Without this the mesh on screen would keep the old offset until something else had it
    // rebuilt.
    SetAllDirty();
}

void UISkewImage::SetOffsetUpperRight(engine::Vector3 value) {
    offsetUpperRight = value;
    SetAllDirty();
}

void UISkewImage::SetOffsetLowerLeft(engine::Vector3 value) {
    offsetLowerLeft = value;
    SetAllDirty();
}

void UISkewImage::SetOffsetLowerRight(engine::Vector3 value) {
    offsetLowerRight = value;
    SetAllDirty();
}

// The cases must follow the order of the mesh's vertices, as ModifyMesh passes the vertex number.
engine::Vector3 UISkewImage::GetOffsetVector(int index) const {
    switch (index) {
        case 0: return offsetLowerLeft;
        case 1: return offsetUpperLeft;
        case 2: return offsetUpperRight;
        default: return offsetLowerRight;
    }
}

void UISkewImage::ModifyMesh(std::vector<engine::UIVertex>& vertices) {
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // Vertex 2 takes the upper-right offset; vertex 5 is passed as 3 and takes the
        // lower-right. A mesh with fewer than four vertices leaves the later offsets unused.
        vertices[i].position += GetOffsetVector(i < 3 ? static_cast<int>(i) : 3);
    }
}

}  // namespace Tallmoor
