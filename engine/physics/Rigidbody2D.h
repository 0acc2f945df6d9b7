#pragma once
// A 2D rigid body: the colliders on its object and below it move with it. Dynamic bodies
// fall and are pushed; kinematic ones move only as told; static ones stay. The body takes
// part while the component is enabled and its object active.
//
// Its pose is the transform's: a transform moved by a script between steps moves the body
// there (a teleport); after each step the body's pose is written back. MovePosition
// sweeps the body to a point during the next step, a later call replacing an earlier one;
// AddForce adds up into the next step. Units are pixels, seconds and degrees.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class b2Body;

namespace engine {

enum class RigidbodyType2D : std::int32_t { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D : std::int32_t { Force = 0, Impulse = 1 };

class Rigidbody2D : public Behaviour {
    ENGINE_OBJECT(Rigidbody2D, Behaviour)
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1;
    float mass = 1;
    float drag = 0;             // linear damping
    float angularDrag = 0.05f;  // angular damping
    bool freezeRotation = false;

    // World pose of the body; setting it moves the transform too.
    Vector2 position() const;
    void SetPosition(Vector2 value);
    float rotation() const;
    void SetRotation(float degrees);
    Vector2 velocity() const;
    void SetVelocity(Vector2 value);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float value);

    void MovePosition(Vector2 target);
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);

    static void Bind(TypeBuilder<Rigidbody2D>& b);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Physics2D;
    friend struct PhysicsWorld;
    b2Body* body_ = nullptr;
    // Pose last written to (or read from) the transform: a different one means a script moved it.
    Vector2 syncedPosition_;
    float syncedAngle_ = 0;
    // Kept while there is no Box2D body yet.
    Vector2 velocity_;
    float angularVelocity_ = 0;
    bool hasMove_ = false;
    Vector2 moveTarget_;
    Vector2 force_;
    Vector2 impulse_;
};

}  // namespace engine
