#pragma once
// Position, rotation (kept as the Euler angles it was given) and scale in a hierarchy.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform : public Component {
    ENGINE_OBJECT(Transform, Component)
public:
    Transform() { PlacementChanged(); }
    ~Transform() override { PlacementChanged(); }

    // Bumped by every change of a local placement, a rectangle or the tree, anywhere:
    // what caches world geometry (the raycast's subtree boxes) checks that it still holds.
    // Main thread only, like every transform.
    static std::uint64_t placementVersion() { return placementVersion_; }
    // A change no single transform stands for: the tree itself, a transform made or gone.
    static void PlacementChanged() {
        ++placementVersion_;
        movesLost_ = true;
    }
    // This transform's own placement or rectangle changed: a geometry cache may keep what
    // lies outside its subtree and its chain of parents.
    void Moved();
    // The transforms moved since ForgetMoves (for the one geometry cache, the raycast's),
    // unless other changes or too many moves came since (lost).
    static const std::vector<const Transform*>& Moves() { return moves_; }
    static bool MovesLost() { return movesLost_; }
    static void ForgetMoves() {
        moves_.clear();
        movesLost_ = false;
    }

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 v);
    Vector3 position() const;
    void SetPosition(Vector3 v);

    Vector3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vector3 v);
    Quaternion localRotation() const { return Quaternion::Euler(localEuler_); }
    void SetLocalRotation(const Quaternion& q) { SetLocalEulerAngles(q.EulerAngles()); }
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 v) { SetRotation(Quaternion::Euler(v)); }

    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 v);
    // World scale, ignoring the skew of rotated non-uniform parents.
    Vector3 lossyScale() const;

    Transform* parent() const { return parent_; }
    // Keeps world position, rotation and scale unless worldPositionStays is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    bool IsChildOf(const Transform* other) const;

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A descendant by name or by path "A/B" (direct children at each step).
    Transform* Find(std::string_view path) const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return rotation().Inverse() * world; }
    Vector3 TransformVector(Vector3 local) const;
    Vector3 InverseTransformVector(Vector3 world) const;
    Vector3 right() const { return rotation() * Vector3{1, 0, 0}; }
    Vector3 up() const { return rotation() * Vector3{0, 1, 0}; }
    Vector3 forward() const { return rotation() * Vector3{0, 0, 1}; }
    void Translate(Vector3 delta) { SetPosition(position() + delta); }

    static void Bind(TypeBuilder<Transform>& b);

protected:
    // Lets a derived transform react to changes (rect layout, for one).
    virtual void OnParentChanged() {}
    virtual void CopyFrom(const Transform& other);

private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();
    void AttachTo(Transform* parent, int index);

    static inline std::uint64_t placementVersion_ = 0;
    static inline std::vector<const Transform*> moves_;
    static inline bool movesLost_ = true;

    Vector3 localPosition_{};
    Vector3 localEuler_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine

namespace engine {

template <class F>
bool GameObject::VisitTree(bool includeInactive, F&& fn) const {
    if (!includeInactive && !activeInHierarchy()) return true;
    if (!fn(*this)) return false;
    const int n = transform_->childCount();
    for (int i = 0; i < n; ++i) {
        const GameObject* child = transform_->GetChild(i)->gameObject();
        if (!includeInactive && !child->activeSelf()) continue;
        if (!child->VisitTree(includeInactive, fn)) return false;
    }
    return true;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (Transform* t = transform_; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

}  // namespace engine
