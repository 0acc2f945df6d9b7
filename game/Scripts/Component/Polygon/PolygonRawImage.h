#pragma once
// A raw image that takes touches only inside an authored polygon, given in its
// rectangle's local units. Without points it takes them over its whole rectangle.
#include <utility>
#include <vector>

#include "engine/ui/RawImage.h"

namespace Tallmoor {

class PolygonRawImage : public engine::RawImage {
    ENGINE_OBJECT(PolygonRawImage, engine::RawImage)
public:
    std::vector<engine::Vector2>& Points() { return points; }
    void SetPoints(std::vector<engine::Vector2> value) { points = std::move(value); }

    // Whether a point in the rectangle's local units lies inside the polygon.
    bool Overlap(engine::Vector2 target) const;
    bool IsRaycastLocationValid(engine::Vector2 screenPoint, engine::Camera* eventCamera) override;

    static void Bind(engine::TypeBuilder<PolygonRawImage>& b);

private:
    // Authored.
    std::vector<engine::Vector2> points;
    // Only the authoring tool draws with it.
    float pointRadius = 0.8f;
};

}  // namespace Tallmoor
