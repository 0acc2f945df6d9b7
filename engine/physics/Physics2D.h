#pragma once
// The 2D physics world: Box2D behind the engine's bodies and colliders.
//
// World units are screen pixels (the canvas is screen space); Box2D works in metres of
// PIXELS_PER_METRE pixels. The world steps once per fixed step, after the fixed updates:
// it first takes up what changed since the last step (colliders and bodies enabled or
// gone, transforms moved by scripts, shapes resized), then simulates, writes the bodies'
// poses back to their transforms and only then calls the contact handlers. No script runs
// inside Box2D's step, so a handler may destroy, deactivate or move anything.
//
// Contacts: a solid contact needs a dynamic body on one side (Box2D's rule); a trigger
// overlap needs a rigid body (any type) on one side. Each step every touching pair gets
// enter (first step), stay (each later step) or exit (the step it ends, or at once when one
// collider is disabled or destroyed), to every handler component on each side's object,
// disabled components included.
//
// Queries (Raycast, OverlapPoint) see the transforms as they stand: they take up pending
// changes first. A ray that starts inside a collider does not report that collider; it
// reports the next collider whose outline it enters.
#include <cstdint>
#include <limits>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;  // pixels from the origin
    float fraction = 0;  // of the cast's length
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr float PIXELS_PER_METRE = 100.0f;
    static constexpr int IGNORE_RAYCAST_LAYER = 2;
    static constexpr int ALL_LAYERS = ~0;
    static constexpr int DEFAULT_RAYCAST_LAYERS = ~(1 << IGNORE_RAYCAST_LAYER);

    // Pixels per second squared; 9.81 m/s² downwards unless set.
    static Vector2 gravity();
    static void SetGravity(Vector2 value);

    // First collider along the ray, triggers included; `distance` in pixels.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                int layerMask = DEFAULT_RAYCAST_LAYERS);
    // A collider whose shape holds the point, triggers included; nullptr when none.
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = DEFAULT_RAYCAST_LAYERS);

    // Takes up pending changes now (queries and the step do it themselves).
    static void SyncTransforms();
    // One step of `dt` seconds; the engine's fixed step calls it.
    static void Simulate(float dt);
    // Mouse-on-collider notices for this frame's press and release of the pointer (the
    // mouse, or the first finger); the engine's input phase calls it.
    static void SendMouseEvents();
    // A fresh world (after the scene's objects are gone).
    static void Reset();

    // Solid contacts and trigger overlaps live after the last step, for tests and benches.
    static int ContactCount();

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    static void Register(Collider2D* collider);
    static void Unregister(Collider2D* collider);
    static void Register(Rigidbody2D* body);
    static void Unregister(Rigidbody2D* body);
};

}  // namespace engine
