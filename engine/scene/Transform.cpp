/*
 * Stores just the local placement and the tree links; world values are computed on each call by
 * walking up the parents. The setters report a change through Moved and the tree operations
 * through PlacementChanged, which is how a geometry cache learns what is stale. SetParent ties
 * both together: it detaches, attaches, restores the world placement and then lets World run the
 * activation changes.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/World.h"

namespace engine {

ENGINE_REGISTER(Transform, "engine.Transform")

namespace {
// An axis scaled to zero cannot be undone, so it gives 0 instead of an infinity or NaN.
float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }
// Bit for bit, so that a -0 or a NaN written is what is kept.
bool Same(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

void Transform::Moved() {
    ++placementVersion_;
    // Once moves are lost, recording more is pointless until ForgetMoves. The test of the last
    // entry spares the search when one transform moves repeatedly.
    if (movesLost_ || (!moves_.empty() && moves_.back() == this)) return;
    // A few moved transforms are cheap to walk around; past that the cache starts over.
    constexpr size_t MAX_MOVES = 32;
    if (std::find(moves_.begin(), moves_.end(), this) != moves_.end()) return;
    // The 33rd distinct transform empties the list and marks the moves as lost.
    if (moves_.size() >= MAX_MOVES) {
        PlacementChanged();
        moves_.clear();
        return;
    }
    moves_.push_back(this);
}

void Transform::SetLocalPosition(Vector3 v) {
    // Writing the same value leaves the version alone, so cached geometry stays valid.
    if (Same(v, localPosition_)) return;
    localPosition_ = v;
    Moved();
}
void Transform::SetLocalEulerAngles(Vector3 v) {
    if (Same(v, localEuler_)) return;
    localEuler_ = v;
    Moved();
}
void Transform::SetLocalScale(Vector3 v) {
    if (Same(v, localScale_)) return;
    localScale_ = v;
    Moved();
}

// Recurses to the root through TransformPoint. With an unrotated parent at x = 10 and scale 2,
// local x = 1 gives 10 + 2 * 1 = 12.
Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 v) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(v) : v); }

Quaternion Transform::rotation() const {
    const Quaternion local = Quaternion::Euler(localEuler_);
    return parent_ ? parent_->rotation() * local : local;
}

void Transform::SetRotation(const Quaternion& q) {
    // Cancels the parent's rotation, so that parent * local gives q again.
    const Quaternion local = parent_ ? parent_->rotation().Inverse() * q : q;
    SetLocalEulerAngles(local.EulerAngles());
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

// Undoes TransformPoint in reverse order: position, rotation, scale. For the parent at 10 with
// scale 2, world x = 12 gives (12 - 10) / 2 = 1.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 d = rotation().Inverse() * (world - position());
    const Vector3 s = lossyScale();
    return {SafeDiv(d.x, s.x), SafeDiv(d.y, s.y), SafeDiv(d.z, s.z)};
}

Vector3 Transform::TransformVector(Vector3 local) const { return rotation() * Vector3::Scale(lossyScale(), local); }

Vector3 Transform::InverseTransformVector(Vector3 world) const {
    const Vector3 d = rotation().Inverse() * world;
    const Vector3 s = lossyScale();
    return {SafeDiv(d.x, s.x), SafeDiv(d.y, s.y), SafeDiv(d.z, s.z)};
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

// The walk starts at this transform, so it counts as its own child; SetParent relies on that to
// refuse itself as parent. Null gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other) return true;
    }
    return false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Children are looked up in the parent's list, roots in their scene's; a root without a scene
// gives 0.
int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = parent_ ? &parent_->children_ : nullptr;
    if (list) {
        auto it = std::find(list->begin(), list->end(), this);
        return static_cast<int>(it - list->begin());
    }
    const Scene* s = gameObject()->scene_;
    if (!s) return 0;
    auto it = std::find(s->roots_.begin(), s->roots_.end(), gameObject());
    return static_cast<int>(it - s->roots_.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // The index counts in the list without the item: in [A, B, C], moving A to 1 gives [B, A,
        // C], and any index from 2 up puts it last.
        const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + clamped, item);
    };
    if (parent_)
        move(parent_->children_, this);
    else if (gameObject()->scene_)
        move(gameObject()->scene_->roots_, gameObject());
    PlacementChanged();
}

void Transform::SetAsLastSibling() {
    const int n = parent_ ? parent_->childCount() : (gameObject()->scene_ ? gameObject()->scene_->rootCount() : 0);
    SetSiblingIndex(n);
}

// Takes the first matching child at each step and does not go back: with two children named A,
// "A/B" searches the first. An empty path gives null, and "A/" finds A.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_) {
            if (c->gameObject()->name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

// Leaves the transform in neither a parent's list nor the roots, so AttachTo or World::AddRoot has
// to follow.
void Transform::DetachFromParent() {
    PlacementChanged();
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_ = nullptr;
    } else {
        World::RemoveRoot(gameObject());
    }
}

// Does not touch a former parent's list; that is DetachFromParent's work. An index of -1 or past
// the end appends.
void Transform::AttachTo(Transform* parent, int index) {
    PlacementChanged();
    parent_ = parent;
    auto& list = parent->children_;
    if (index < 0 || index > static_cast<int>(list.size()))
        list.push_back(this);
    else
        list.insert(list.begin() + index, this);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("SetParent: '" + gameObject()->name() + "' cannot become a child of its own descendant");
        return;
    }
    GameObject* go = gameObject();
    // All of this is read before detaching, because the new parent changes the activity and the
    // world values.
    const bool wasActive = go->activeInHierarchy();
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    Scene* oldScene = go->scene();

    DetachFromParent();
    if (parent) {
        AttachTo(parent, -1);
    } else {
        go->scene_ = oldScene;
        World::AddRoot(go);
    }
    go->RefreshActiveInHierarchy();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // The new parent's scale is divided out: world scale 4 under a parent of scale 2 becomes
        // local 2.
        const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        SetLocalScale({SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y), SafeDiv(worldScale.z, ps.z)});
    }
    OnParentChanged();
    const bool nowActive = go->activeInHierarchy();
    // Activation comes last, so what it triggers sees the final parent and placement. Moving
    // between two active parents triggers neither call.
    if (wasActive != nowActive) {
        if (nowActive)
            World::Activated(*go);
        else
            World::Deactivated(*go);
    }
}

// Copies the links too, but the parent's list and the children's parent pointers still name
// `other`; the caller has to redirect them.
void Transform::CopyFrom(const Transform& other) {
    PlacementChanged();
    localPosition_ = other.localPosition_;
    localEuler_ = other.localEuler_;
    localScale_ = other.localScale_;
    parent_ = other.parent_;
    children_ = other.children_;
}

// These names are the keys in a template's "fields". Such writes bypass the setters, which is why
// TemplateReader calls PlacementChanged itself.
void Transform::Bind(TypeBuilder<Transform>& b) {
    b.Field("localPosition", &Transform::localPosition_)
        .Field("localEulerAngles", &Transform::localEuler_)
        .Field("localScale", &Transform::localScale_);
}

}  // namespace engine
