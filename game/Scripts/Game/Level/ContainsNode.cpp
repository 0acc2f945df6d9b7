#include "game/Scripts/Game/Level/ContainsNode.h"

#include <utility>

namespace Tallmoor {

std::vector<engine::Vector2> ContainsNode::TipsData::Position() const {
    if (!useTrans) return position;
    std::vector<engine::Vector2> points;
    points.reserve(transforms.size());
    for (const auto& t : transforms) {
        const engine::Vector3 p = t ? t->position() : engine::Vector3{};
        points.emplace_back(p.x, p.y);
    }
    return points;
}

void ContainsNode::TipsData::SetPosition(std::vector<engine::Vector2> value) {
    if (!useTrans) position = std::move(value);
}

std::vector<ContainsNode::TipsData> ContainsNode::Hints() const {
    return multipleTips ? tipsArray : std::vector<TipsData>{tips};
}

}  // namespace Tallmoor
