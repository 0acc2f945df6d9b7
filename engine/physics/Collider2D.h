#pragma once
// The base of 2D colliders: a shape on the object, solid or a trigger, offset from the
// object's position in local units and scaled with the object. It rides on the nearest
// rigid body at or above its object, or stands still as a static collider when there is
// none. It takes part while the component is enabled and its object active.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;

class Collider2D : public Behaviour {
    ENGINE_OBJECT(Collider2D, Behaviour)
public:
    bool isTrigger = false;
    Vector2 offset;

    // The body it rides on, none for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    // Whether the shape holds the world point (pixels).
    bool OverlapPoint(Vector2 point) const;

    static void Bind(TypeBuilder<Collider2D>& b);

protected:
    // Convex outlines in the collider's local units (before offset, scale and pose), or a
    // circle; what the concrete collider authors.
    struct Outline {
        std::vector<std::vector<Vector2>> polygons;
        bool circle = false;
        float radius = 0;
    };
    virtual Outline MakeOutline() const = 0;
    // Appends what the outline is made from: compared each step to see whether the shape
    // must be made again.
    virtual void AppendShapeKey(std::vector<float>& key) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Physics2D;
    friend struct PhysicsWorld;
    std::vector<b2Fixture*> fixtures_;
    b2Body* body_ = nullptr;     // the body the fixtures sit on
    bool ownsBody_ = false;      // a static body of its own
    Ref<Rigidbody2D> attached_;  // looked up again when bodies come or go or the parent changes
    std::uint64_t attachEpoch_ = 0;
    const Transform* attachParent_ = nullptr;
    std::vector<float> builtKey_;
    Vector2 syncedPosition_;  // of its own static body
    float syncedAngle_ = 0;
    bool shapeFailed_ = false;  // warned once; tried again when the shape changes
};

class BoxCollider2D : public Collider2D {
    ENGINE_OBJECT(BoxCollider2D, Collider2D)
public:
    Vector2 size{1, 1};
    static void Bind(TypeBuilder<BoxCollider2D>& b);

protected:
    Outline MakeOutline() const override;
    void AppendShapeKey(std::vector<float>& key) const override { key.insert(key.end(), {size.x, size.y}); }
};

class CircleCollider2D : public Collider2D {
    ENGINE_OBJECT(CircleCollider2D, Collider2D)
public:
    float radius = 0.5f;
    static void Bind(TypeBuilder<CircleCollider2D>& b);

protected:
    Outline MakeOutline() const override;
    void AppendShapeKey(std::vector<float>& key) const override { key.push_back(radius); }
};

// One closed outline; a concave one is cut into triangles.
class PolygonCollider2D : public Collider2D {
    ENGINE_OBJECT(PolygonCollider2D, Collider2D)
public:
    std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    static void Bind(TypeBuilder<PolygonCollider2D>& b);

protected:
    Outline MakeOutline() const override;
    void AppendShapeKey(std::vector<float>& key) const override;
};

}  // namespace engine
