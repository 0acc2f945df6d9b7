/*
 * Gives scripts a pixel-and-degree view of a Box2D body. Getters read the live body when body_ is
 * set and otherwise fall back to the transform or to stored values. Setters differ in timing:
 * velocities reach the body at once, a new pose goes through the transform, and moves and forces
 * are only recorded in members here. Enabling and disabling register and unregister the component
 * with Physics2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {
constexpr float PPM = Physics2D::PIXELS_PER_METRE;
// Degrees per radian: multiply Box2D angles by it to read them, divide by it to write them.
constexpr float DEG = 180.0f / 3.14159265358979f;

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

ENGINE_REGISTER(Rigidbody2D, "engine.Rigidbody2D")

void Rigidbody2D::Bind(TypeBuilder<Rigidbody2D>& b) {
    b.Field("bodyType", &Rigidbody2D::bodyType)
        .Field("gravityScale", &Rigidbody2D::gravityScale)
        .Field("mass", &Rigidbody2D::mass)
        .Field("drag", &Rigidbody2D::drag)
        .Field("angularDrag", &Rigidbody2D::angularDrag)
        .Field("freezeRotation", &Rigidbody2D::freezeRotation);
}

void Rigidbody2D::OnEnable() { Physics2D::Register(this); }
void Rigidbody2D::OnDisable() { Physics2D::Unregister(this); }
void Rigidbody2D::OnDestroy() { Physics2D::Unregister(this); }

Vector2 Rigidbody2D::position() const {
    if (body_) return {body_->GetPosition().x * PPM, body_->GetPosition().y * PPM};
    return static_cast<Vector2>(transform()->position());
}

void Rigidbody2D::SetPosition(Vector2 value) {
    if (!Finite(value)) {
        Log::Warning("Rigidbody2D.position: not a finite point; the body stays");
        return;
    }
    // Keeps z, which the 2D body doesn't have. While body_ is set, position() still returns the
    // old pose until the change is taken up.
    transform()->SetPosition({value.x, value.y, transform()->position().z});
    // The next step sees the transform moved and takes the body there.
}

float Rigidbody2D::rotation() const {
    if (body_) return body_->GetAngle() * DEG;
    return transform()->rotation().EulerAngles().z;
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!std::isfinite(degrees)) return;
    Vector3 e = transform()->localEulerAngles();
    const float parent = transform()->parent() ? transform()->parent()->rotation().EulerAngles().z : 0.0f;
    // A target of 90 under a parent at 30 gives a local z of 60; without a parent, 90 stays 90.
    e.z = degrees - parent;
    transform()->SetLocalEulerAngles(e);
}

Vector2 Rigidbody2D::velocity() const {
    if (body_) return {body_->GetLinearVelocity().x * PPM, body_->GetLinearVelocity().y * PPM};
    return velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 value) {
    if (!Finite(value)) return;
    // Kept in pixels per second so velocity() can answer without a body; 250 here becomes 2.5 m/s
    // in Box2D.
    velocity_ = value;
    if (body_) body_->SetLinearVelocity({value.x / PPM, value.y / PPM});
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * DEG : angularVelocity_; }

void Rigidbody2D::SetAngularVelocity(float value) {
    if (!std::isfinite(value)) return;
    angularVelocity_ = value;
    if (body_) body_->SetAngularVelocity(value / DEG);
}

void Rigidbody2D::MovePosition(Vector2 target) {
    if (!Finite(target)) {
        Log::Warning("Rigidbody2D.MovePosition: not a finite point; ignored");
        return;
    }
    // The flag marks a target as pending, since any point, even the origin, is valid. A later call
    // replaces the earlier target.
    hasMove_ = true;
    moveTarget_ = target;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    // Calls add up, so one NaN let in here would spoil the whole running sum.
    if (!Finite(force)) {
        Log::Warning("Rigidbody2D.AddForce: not a finite force; ignored");
        return;
    }
    (mode == ForceMode2D::Impulse ? impulse_ : force_) += force;
}

}  // namespace engine
