/*
 * Keeps joined pieces in one shared list and moves, orders and completes them through it. A
 * release calls TryJoin, which merges two groups at once and leaves Glide to bring the joining
 * pieces into place over time, then TestCompletion looks for pieces that still wait. Awake must
 * run first: it makes a piece a group of one and turns its offsets into screen pixels. Events can
 * destroy pieces, so references are held and checked again after each one.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicJigsaw.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/util/Mathf.h"
#include "game/tools/DelayGame.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicJigsaw, "Tallmoor.LevelLogicJigsaw")

void LevelLogicJigsaw::LinkNode::Bind(engine::RecordBuilder<LinkNode>& b) {
    b.Field("target", &LinkNode::target).Field("position", &LinkNode::position);
}

void LevelLogicJigsaw::Bind(engine::TypeBuilder<LevelLogicJigsaw>& b) {
    b.Field("needList", &LevelLogicJigsaw::needList)
        .Field("threshold", &LevelLogicJigsaw::threshold)
        .Field("speed", &LevelLogicJigsaw::speed)
        .Field("showPriority", &LevelLogicJigsaw::showPriority)
        .Field("linkEvent", &LevelLogicJigsaw::linkEvent)
        .Field("successEvent", &LevelLogicJigsaw::successEvent);
    b.Method("SetSiblingIndex", &LevelLogicJigsaw::SetSiblingIndex).Method("DeleteNode", &LevelLogicJigsaw::DeleteNode);
}

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Accepts blanks around the number but nothing else: " 12 " gives 12, while "12.5" stops at the
// point and gives nothing, as does a number too large for int. The leading plus is removed because
// from_chars does not accept one.
std::optional<int> WholeInt(std::string_view s) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

bool Holds(const LevelLogicJigsaw::Group& group, const LevelLogicJigsaw* piece) {
    return std::any_of(group.begin(), group.end(), [piece](const auto& p) { return p.Get() == piece; });
}

}  // namespace

void LevelLogicJigsaw::Awake() {
    linkList_ = std::make_shared<Group>(Group{engine::Ref<LevelLogicJigsaw>(this)});
    const float scale = Scale();
    // The join test works on world positions, so the offsets are scaled once here: at a scale of
    // 1.5, (10, 0) becomes (15, 0).
    for (LinkNode& node : needList) node.position = node.position * scale;
}

void LevelLogicJigsaw::SetSiblingIndex() {
    Group order = *linkList_;
    // Each piece is sent to the end of the parent in turn, so the last one sent is on top; hence
    // the ascending order. The stable sort keeps joining order between equal priorities.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return (a ? a->showPriority : 0) < (b ? b->showPriority : 0);
    });
    for (const auto& piece : order)
        if (piece) piece->transform()->SetAsLastSibling();
}

void LevelLogicJigsaw::DeleteNode(const std::string& offset) {
    const std::string_view text(offset);
    const auto comma = text.find(',');
    const std::optional<int> x = comma == std::string_view::npos ? std::nullopt : WholeInt(text.substr(0, comma));
    // Only the first comma splits the text, so a third number makes the second half fail to parse.
    const std::optional<int> y = comma == std::string_view::npos ? std::nullopt : WholeInt(text.substr(comma + 1));
    if (!x || !y) {
        Logger::Warn("[LevelLogicJigsaw] '" + GetName() + "' was given the offset '" + offset +
                     "', which is not two whole numbers; no neighbour is dropped.");
        return;
    }
    const engine::Vector2 at{static_cast<float>(*x), static_cast<float>(*y)};
    // Offsets are matched as scaled by Awake, not as authored.
    std::erase_if(needList, [at](const LinkNode& n) { return n.position == at; });
}

void LevelLogicJigsaw::OnPointerDown(engine::PointerEventData&) { SetSiblingIndex(); }

void LevelLogicJigsaw::OnDrag(engine::PointerEventData& eventData) {
    const engine::Vector3 delta(eventData.delta.x, eventData.delta.y, 0);
    const Group group = *linkList_;
    for (const auto& piece : group)
        if (piece) piece->transform()->SetPosition(piece->transform()->position() + delta);
}

void LevelLogicJigsaw::OnPointerUp(engine::PointerEventData&) {
    // A finished group has no waiting pieces, so releasing it again stops here and does not raise
    // success a second time.
    if (needList.empty()) return;
    const engine::Ref<LevelLogicJigsaw> self(this);
    TryJoin();
    if (self) TestCompletion();
}

// Looks through the whole group, not just the released piece, and takes the first fit, each
// piece's last-listed neighbour first. With p at (100, 100), an offset of (50, 0) and t at (148.5,
// 98), the place is (150, 100), the movement (1.5, 2) and d 2.5, which joins under a threshold of
// 5. A distance equal to the threshold does not join.
bool LevelLogicJigsaw::TryJoin() {
    const Group group = *linkList_;
    for (const auto& pRef : group) {
        LevelLogicJigsaw* p = pRef.Get();
        if (!p) continue;
        for (auto it = p->needList.rbegin(); it != p->needList.rend(); ++it) {
            LevelLogicJigsaw* t = it->target.Get();
            if (!t) continue;
            const engine::Vector3 expected =
                p->transform()->position() + engine::Vector3(it->position.x, it->position.y, 0);
            const engine::Vector3 movement = expected - t->transform()->position();
            const float d = movement.Magnitude();
            if (!(d < p->threshold)) continue;

            // The group as it stands, and who was alone before this join.
            const Group moving = *t->linkList_;
            // Both flags must be read before the merge, after which neither group has a single
            // piece. A lone piece joining a group of three raises only its own link event.
            const bool targetAlone = moving.size() == 1;
            const bool pieceAlone = p->linkList_->size() == 1;
            const std::shared_ptr<Group> merged = p->linkList_;
            for (const auto& q : moving)
                if (q && !Holds(*merged, q.Get())) merged->push_back(q);
            // Everyone now points at the same list, and needs met inside the group are dropped in
            // both directions. This can erase the node that the iterator stands on, so the search
            // must not go on after it.
            for (const auto& q : *merged) {
                if (!q) continue;
                q->linkList_ = merged;
                std::erase_if(q->needList,
                              [&](const LinkNode& n) { return n.target && Holds(*merged, n.target.Get()); });
            }
            const engine::Ref<LevelLogicJigsaw> tRef(t);
            const engine::Ref<LevelLogicJigsaw> self(this);
            // Copied now because a link event may destroy p.
            const float pieceSpeed = p->speed;
            // Each piece that was alone before this join links, the neighbour first.
            if (targetAlone) tRef->linkEvent.Invoke();
            if (pieceAlone && pRef) pRef->linkEvent.Invoke();
            if (!self) return true;
            SetSiblingIndex();
            Glide(moving, movement, d, pieceSpeed);
            return true;
        }
    }
    return false;
}

void LevelLogicJigsaw::Glide(const Group& moving, engine::Vector3 movement, float distance, float pieceSpeed) {
    float duration = 0;
    if (pieceSpeed > 0) {
        duration = distance / pieceSpeed;
    } else {
        // A glide at no speed would never arrive: the neighbour takes its place at once.
        Logger::Warn("[LevelLogicJigsaw] '" + GetName() +
                     "' has no positive glide speed; the joining piece does not glide.");
    }
    struct State {
        Group pieces;
        engine::Vector3 movement;
        engine::Vector3 moved;
        float duration;
    };
    // The callback outlives this call, so it owns its state. It adds only the difference from what
    // was already moved, which leaves room for a drag during the glide. For a movement of (1.5, 2)
    // at speed 20 the duration is 0.125; with 0.05 remaining, progress is 0.6 and the total moved
    // (0.9, 1.2). A duration of 0 gives the full movement on the first call.
    auto state = std::make_shared<State>(State{moving, movement, {}, duration});
    DelayGame::Add(DelayGame::SustainedAction([state](float remaining) {
                       const float progress =
                           state->duration > 0 ? engine::Mathf::Clamp01((state->duration - remaining) / state->duration)
                                               : 1.0f;
                       const engine::Vector3 step = state->movement * progress - state->moved;
                       state->moved += step;
                       // Pieces destroyed meanwhile (a level reset or exit) are left alone.
                       for (const auto& piece : state->pieces)
                           if (LevelLogicJigsaw* p = piece.Get())
                               p->transform()->SetPosition(p->transform()->position() + step);
                   }),
                   duration);
}

void LevelLogicJigsaw::TestCompletion() {
    // A copy, since the success events below may change or destroy pieces. One waiting piece is
    // enough to stop; otherwise the released piece raises its event first and the others follow in
    // joining order.
    const Group group = *linkList_;
    for (const auto& piece : group)
        if (piece && !piece->needList.empty()) return;
    const engine::Ref<LevelLogicJigsaw> self(this);
    successEvent.Invoke();
    for (const auto& piece : group)
        if (piece && piece.Get() != self.Get()) piece->successEvent.Invoke();
}

}  // namespace Tallmoor
