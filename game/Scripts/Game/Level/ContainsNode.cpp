/*
 * Supplies a condition's hint data to the level root and registers the authored fields by name. A
 * hint's points are resolved when asked for, from the fixed list or from scene objects, and
 * callers get copies, so changing a result leaves the condition as it was.
 */
#include "game/Scripts/Game/Level/ContainsNode.h"

#include <utility>

#include "engine/core/TypeBuilder.h"

namespace Tallmoor {

std::vector<engine::Vector2> ContainsNode::TipsData::Position() const {
    if (!useTrans) return position;
    std::vector<engine::Vector2> points;
    points.reserve(transforms.size());
    for (const auto& t : transforms) {
        // A missing transform still adds a point, so indices keep matching: three transforms with
        // the second destroyed give three points.
        const engine::Vector3 p = t ? t->position() : engine::Vector3{};
        points.emplace_back(p.x, p.y);
    }
    return points;
}

void ContainsNode::TipsData::SetPosition(std::vector<engine::Vector2> value) {
    if (!useTrans) position = std::move(value);
}

std::vector<ContainsNode::TipsData> ContainsNode::Hints() const {
    // tipsArray is returned even when it is empty, so a caller must check before taking the first
    // hint.
    return multipleTips ? tipsArray : std::vector<TipsData>{tips};
}

void ContainsNode::TickData::Bind(engine::RecordBuilder<TickData>& b) {
    b.Field("show", &TickData::show);
    b.Field("position", &TickData::position);
}

void ContainsNode::TipsData::Bind(engine::RecordBuilder<TipsData>& b) {
    b.Field("type", &TipsData::type);
    b.Field("useTrans", &TipsData::useTrans);
    b.Field("position", &TipsData::position);
    b.Field("transforms", &TipsData::transforms);
    b.Field("enableEvent", &TipsData::enableEvent);
    b.Field("events", &TipsData::events);
}

void ContainsNode::Bind(engine::RecordBuilder<ContainsNode>& b) {
    b.Field("name", &ContainsNode::name);
    b.Field("tick", &ContainsNode::tick);
    b.Field("multipleTips", &ContainsNode::multipleTips);
    b.Field("tips", &ContainsNode::tips);
    b.Field("tipsArray", &ContainsNode::tipsArray);
    b.Field("engineEvent", &ContainsNode::engineEvent);
}

}  // namespace Tallmoor
