#pragma once
// What a component derives to hear of its object's 2D contacts and of presses on its
// collider. Every such component of the object is called, enabled or not; each handler has
// an empty default, so a component overrides only what it needs.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

struct ContactPoint2D {
    Vector2 point;   // pixels
    Vector2 normal;  // from this side's collider towards the other
};

// One solid contact as one side sees it.
struct Collision2D {
    Collider2D* collider = nullptr;       // the other side's
    Collider2D* otherCollider = nullptr;  // this side's own
    Rigidbody2D* rigidbody = nullptr;     // the other side's, if any
    Vector2 relativeVelocity;             // the other side's minus this side's, pixels/s
    std::vector<ContactPoint2D> contacts;
};

class ICollision2DHandler {
public:
    virtual ~ICollision2DHandler() = default;
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
};

class ITrigger2DHandler {
public:
    virtual ~ITrigger2DHandler() = default;
    // `other` is the other side's collider.
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
};

// A press of the pointer on the object's collider, and its release (wherever the pointer
// is by then).
class IMouseHandler {
public:
    virtual ~IMouseHandler() = default;
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
};

}  // namespace engine
