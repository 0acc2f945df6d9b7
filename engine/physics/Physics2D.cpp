/*
 * Keeps a Box2D world in step with the engine's components and reports contacts, triggers and
 * presses back to them. A step syncs transforms, settings and changed shapes into Box2D, applies
 * moves and forces, advances the world, writes the poses back, then compares the touching pairs
 * with the previous step's to deliver Enter, Stay and Exit. Raycast and Physics2D::OverlapPoint
 * sync first, so they see transforms changed since the last step. The state sits in one
 * PhysicsWorld reached through W(); components are held by Ref, but fixtures carry a raw collider
 * pointer, so a collider must be unregistered before it goes.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Contact2DHandlers.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

constexpr float PPM = Physics2D::PIXELS_PER_METRE;
constexpr float DEG = 180.0f / 3.14159265358979f;
// Below these a transform is taken as where the physics left it (float noise of the
// round trip through world space).
constexpr float POSITION_EPSILON = 1e-3f;
constexpr float ANGLE_EPSILON = 1e-3f;
constexpr int MOUSE_ID = -1;

b2Vec2 ToB2(Vector2 pixels) { return {pixels.x / PPM, pixels.y / PPM}; }
Vector2 FromB2(b2Vec2 metres) { return {metres.x * PPM, metres.y * PPM}; }

// Difference of two angles in degrees, wrapped to (-180, 180].
float AngleDelta(float a, float b) {
    // fmod keeps the sign of a - b: 350 against 10 gives 340 and then -20, and -170 against 170
    // gives -340 and then 20.
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

float WorldAngle(const Transform& t) { return t.rotation().EulerAngles().z; }

// Triggers are found by the overlap pass, not by Box2D's contacts.
class NoSensorContacts : public b2ContactFilter {
public:
    // Replaces Box2D's default filter, so the category and mask bits of the fixtures are not
    // looked at.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return !a->IsSensor() && !b->IsSensor(); }
};

// Build stores the collider's address in the fixture; it holds as long as DropShape runs before
// the collider goes.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

}  // namespace

// The Box2D world and what the engine keeps beside it.
struct PhysicsWorld {
    enum class Kind { Enter, Stay, Exit };
    struct Pair {
        std::int64_t idA = 0, idB = 0;  // idA < idB
        Ref<Collider2D> a, b;
        bool trigger = false;
        Vector2 relativeVelocity;              // b's minus a's
        std::vector<ContactPoint2D> contacts;  // normals from a towards b
        bool operator<(const Pair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
        bool SameAs(const Pair& o) const { return idA == o.idA && idB == o.idB; }
    };
    struct Event {
        Kind kind;
        Pair pair;
    };

    std::unique_ptr<b2World> world;
    NoSensorContacts filter;
    Vector2 gravity{0, -9.81f * PPM};
    std::vector<Ref<Rigidbody2D>> bodies;
    std::vector<Ref<Collider2D>> colliders;
    // Colliders start at epoch 0, so the first Attachment call does its lookup.
    std::uint64_t attachEpoch = 1;
    // The pairs found in the last step, less those EndPairsOf has ended since; Dispatch needs the
    // order to compare them with `found`.
    std::vector<Pair> current;  // sorted
    std::vector<Pair> found;    // scratch of a step
    std::vector<Event> events;  // scratch of a step
    std::vector<float> key;     // scratch
    std::vector<b2Fixture*> candidates;
    std::map<int, Ref<GameObject>> pressed;  // by finger id, MOUSE_ID for the mouse

    b2World& World() {
        if (!world) {
            world = std::make_unique<b2World>(ToB2(gravity));
            world->SetContactFilter(&filter);
        }
        return *world;
    }

    // --- Taking up changes ---------------------------------------------------------

    void SyncBody(Rigidbody2D& rb) {
        // syncedPosition_ and syncedAngle_ hold the pose both sides last agreed on. A transform
        // that has left it was moved from outside the physics and is pushed into Box2D; one within
        // the epsilons is left alone, so rounding noise neither shifts the body nor keeps it
        // awake.
        Transform* t = rb.transform();
        const Vector2 p = static_cast<Vector2>(t->position());
        const float angle = WorldAngle(*t);
        if (!rb.body_) {
            b2BodyDef def;
            def.position = ToB2(p);
            def.angle = angle / DEG;
            // Unregister saves the velocities, so a body taken out and put back goes on moving.
            def.linearVelocity = ToB2(rb.velocity_);
            def.angularVelocity = rb.angularVelocity_ / DEG;
            rb.body_ = World().CreateBody(&def);
            rb.syncedPosition_ = p;
            rb.syncedAngle_ = angle;
        } else if (Vector2::Distance(p, rb.syncedPosition_) > POSITION_EPSILON ||
                   std::fabs(AngleDelta(angle, rb.syncedAngle_)) > ANGLE_EPSILON) {
            rb.body_->SetTransform(ToB2(p), angle / DEG);
            // SetTransform does not wake a sleeping body.
            rb.body_->SetAwake(true);
            rb.syncedPosition_ = p;
            rb.syncedAngle_ = angle;
        }
        b2Body& body = *rb.body_;
        const b2BodyType type = rb.bodyType == RigidbodyType2D::Static      ? b2_staticBody
                                : rb.bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                            : b2_dynamicBody;
        // The setters run on a difference, since some cost state: SetType drops the body's
        // contacts and recomputes its mass, and SetFixedRotation zeroes the spin.
        if (body.GetType() != type) body.SetType(type);
        if (body.GetGravityScale() != rb.gravityScale) body.SetGravityScale(rb.gravityScale);
        if (body.GetLinearDamping() != rb.drag) body.SetLinearDamping(std::max(0.0f, rb.drag));
        if (body.GetAngularDamping() != rb.angularDrag) body.SetAngularDamping(std::max(0.0f, rb.angularDrag));
        if (body.IsFixedRotation() != rb.freezeRotation) body.SetFixedRotation(rb.freezeRotation);
    }

    // The authored mass in place of the one Box2D takes from the shapes' areas.
    static void ApplyMass(Rigidbody2D& rb) {
        b2Body& body = *rb.body_;
        // A mass that is zero, negative or not a number leaves Box2D's own mass in place.
        if (body.GetType() != b2_dynamicBody || !(rb.mass > 0) || std::fabs(body.GetMass() - rb.mass) < 1e-6f) return;
        b2MassData md;
        body.GetMassData(&md);
        // The inertia grows with the mass, as if the density had changed: Box2D's mass 2 and
        // inertia 0.5 with an authored mass of 6 give ratio 3 and inertia 1.5.
        const float ratio = md.mass > 0 ? rb.mass / md.mass : 1.0f;
        md.mass = rb.mass;
        md.I = md.I > 0 ? md.I * ratio : rb.mass;  // about the centre; Box2D moves it to the origin
        body.SetMassData(&md);
    }

    // The result of the search up the parents is kept until a body is registered or unregistered,
    // which raises attachEpoch, or the collider's parent changes.
    Rigidbody2D* Attachment(Collider2D& c) {
        const Transform* parent = c.transform()->parent();
        if (c.attachEpoch_ != attachEpoch || c.attachParent_ != parent) {
            c.attachEpoch_ = attachEpoch;
            c.attachParent_ = parent;
            c.attached_ = c.gameObject()->GetComponentInParent<Rigidbody2D>(true);
        }
        return c.attached_.Get();
    }

    // Fills the shared `key` with what the fixtures depend on: the outline's inputs, offset,
    // scale, trigger flag and, for a collider below its body, its place there. SyncCollider
    // compares it with builtKey_ and Build copies it, so nothing may rewrite `key` in between.
    void WriteKey(Collider2D& c, Rigidbody2D* rb) {
        key.clear();
        c.AppendShapeKey(key);
        const Transform* t = c.transform();
        const Vector3 s = t->lossyScale();
        key.insert(key.end(), {c.offset.x, c.offset.y, s.x, s.y, c.isTrigger ? 1.0f : 0.0f});
        if (rb && rb->transform() != t) {
            // A collider below its body: where it sits on the body.
            const Vector3 local = rb->transform()->InverseTransformPoint(t->position());
            key.insert(key.end(), {local.x, local.y, AngleDelta(WorldAngle(*t), WorldAngle(*rb->transform()))});
        }
    }

    // Puts the collider's fixtures on the right body and rebuilds them if needed. With a
    // Rigidbody2D at or above it, that body is the target; without one, the collider gets a static
    // body that follows its transform. Bodies must be synced first, as rb->body_ and its pose are
    // used here.
    void SyncCollider(Collider2D& c) {
        Rigidbody2D* rb = Attachment(c);
        b2Body* target = nullptr;
        if (rb) {
            target = rb->isActiveAndEnabled() ? rb->body_ : nullptr;
            if (!target) {
                // Its body does not take part: neither does it.
                if (!c.fixtures_.empty() || c.ownsBody_) DropShape(c, true);
                return;
            }
            // The contacts are not ended here: pairs go by collider id, so if the new fixtures
            // still touch the same collider the next step reports Stay rather than Exit and Enter.
            if (c.ownsBody_) DropShape(c, false);
        } else {
            Transform* t = c.transform();
            const Vector2 p = static_cast<Vector2>(t->position());
            const float angle = WorldAngle(*t);
            if (!c.ownsBody_) {
                if (!c.fixtures_.empty()) DropShape(c, false);
                b2BodyDef def;
                def.type = b2_staticBody;
                def.position = ToB2(p);
                def.angle = angle / DEG;
                c.body_ = World().CreateBody(&def);
                c.ownsBody_ = true;
                // body_ already equals the target below, so an old key together with shapeFailed_
                // could make the check skip building on the new body.
                c.builtKey_.clear();
            } else if (Vector2::Distance(p, c.syncedPosition_) > POSITION_EPSILON ||
                       std::fabs(AngleDelta(angle, c.syncedAngle_)) > ANGLE_EPSILON) {
                c.body_->SetTransform(ToB2(p), angle / DEG);
            }
            c.syncedPosition_ = p;
            c.syncedAngle_ = angle;
            target = c.body_;
        }
        WriteKey(c, rb);
        // shapeFailed_ counts as built, so a shape without area is neither retried nor warned
        // about again until its key changes.
        if (c.body_ == target && key == c.builtKey_ && (!c.fixtures_.empty() || c.shapeFailed_)) return;
        Build(c, *target);
        // Creating fixtures made Box2D recompute the mass from their areas.
        if (rb) ApplyMass(*rb);
    }

    void Build(Collider2D& c, b2Body& body) {
        for (b2Fixture* f : c.fixtures_) f->GetBody()->DestroyFixture(f);
        c.fixtures_.clear();
        c.body_ = &body;
        c.builtKey_ = key;
        const Collider2D::Outline outline = c.MakeOutline();
        const Transform* t = c.transform();
        b2FixtureDef def;
        def.density = 1;
        def.friction = 0.4f;
        def.isSensor = c.isTrigger;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        // Takes a local point through offset, scale and pose into the body's metres: with scale 3,
        // offset 1 and no rotation, local x 2 lies (2 + 1) * 3 = 9 pixels from the object. The
        // body's pose must match the transforms by now, or the shape lands displaced.
        const auto toBody = [&](Vector2 local) {
            const Vector3 world = t->TransformPoint(Vector3{local.x + c.offset.x, local.y + c.offset.y, 0});
            return body.GetLocalPoint(ToB2(static_cast<Vector2>(world)));
        };
        if (outline.circle) {
            // A circle stays a circle under uneven scale, and the larger axis decides: radius 0.5
            // at scale (20, 40) gives 20 pixels.
            const Vector3 s = t->lossyScale();
            b2CircleShape shape;
            shape.m_p = toBody({0, 0});
            shape.m_radius = outline.radius * std::max(std::fabs(s.x), std::fabs(s.y)) / PPM;
            if (shape.m_radius > b2_linearSlop && std::isfinite(shape.m_radius)) {
                def.shape = &shape;
                c.fixtures_.push_back(body.CreateFixture(&def));
            }
        } else {
            for (const auto& piece : outline.polygons) {
                if (piece.size() < 3 || piece.size() > static_cast<size_t>(b2_maxPolygonVertices)) continue;
                b2Vec2 vs[b2_maxPolygonVertices];
                float area = 0;
                bool finite = true;
                for (size_t i = 0; i < piece.size(); ++i) {
                    vs[i] = toBody(piece[i]);
                    finite = finite && std::isfinite(vs[i].x) && std::isfinite(vs[i].y);
                }
                // Twice the signed area; a mirroring scale turns the sign, hence the absolute
                // value below.
                for (size_t i = 0; i < piece.size(); ++i) area += b2Cross(vs[i], vs[(i + 1) % piece.size()]);
                // Box2D refuses slivers (it would put a 2 m box in their place).
                if (!finite || std::fabs(area) * 0.5f < 4 * b2_linearSlop * b2_linearSlop) continue;
                b2PolygonShape shape;
                // Set builds the convex hull itself, so a piece mirrored into clockwise order
                // needs no turning.
                shape.Set(vs, static_cast<int32>(piece.size()));
                def.shape = &shape;
                c.fixtures_.push_back(body.CreateFixture(&def));
            }
        }
        c.shapeFailed_ = c.fixtures_.empty();
        if (c.shapeFailed_) {
            Log::Warning("Collider2D on '" + c.gameObject()->name() +
                         "': its shape has no area at this scale; it takes no part until it has one");
        }
    }

    // Takes the collider's shape out of the world; `exits` also ends its contacts.
    void DropShape(Collider2D& c, bool exits) {
        // DestroyBody takes the fixtures with it, so they must not be destroyed one by one as
        // well.
        if (c.ownsBody_ && c.body_ && world) {
            world->DestroyBody(c.body_);
        } else {
            for (b2Fixture* f : c.fixtures_) f->GetBody()->DestroyFixture(f);
        }
        c.fixtures_.clear();
        c.body_ = nullptr;
        c.ownsBody_ = false;
        c.builtKey_.clear();
        // Last, because this runs handlers, which must find the collider already without a shape.
        if (exits) EndPairsOf(c.GetInstanceID());
    }

    // Dead references go first, as the loops dereference without a check. Bodies come before
    // colliders, which need their Box2D bodies and poses; masses come last, since a change of type
    // or fixtures makes Box2D compute them anew.
    void Sync() {
        World();
        std::erase_if(bodies, [](const Ref<Rigidbody2D>& r) { return !r; });
        std::erase_if(colliders, [](const Ref<Collider2D>& r) { return !r; });
        for (const auto& r : bodies) SyncBody(*r);
        for (const auto& r : colliders) SyncCollider(*r);
        for (const auto& r : bodies) ApplyMass(*r);
    }

    // --- Stepping ------------------------------------------------------------------

    void Step(float dt) {
        // Catches NaN as well as zero and negative times; no sync and no events happen then.
        if (!(dt > 0)) return;
        Sync();
        struct Move {
            Rigidbody2D* rb;
            b2Vec2 velocity;  // to give back after the step
        };
        std::vector<Move> moves;
        for (const auto& r : bodies) {
            Rigidbody2D& rb = *r;
            b2Body& body = *rb.body_;
            if (rb.hasMove_) {
                moves.push_back({&rb, body.GetLinearVelocity()});
                // The velocity that covers the way in this one step, so that the body sweeps there
                // and pushes what it meets: 50 pixels in 0.02 s is 2500 pixels/s.
                body.SetLinearVelocity(ToB2((rb.moveTarget_ - FromB2(body.GetPosition())) / dt));
                body.SetAwake(true);
            }
            if (rb.force_ != Vector2{}) body.ApplyForceToCenter(ToB2(rb.force_), true);
            if (rb.impulse_ != Vector2{}) body.ApplyLinearImpulseToCenter(ToB2(rb.impulse_), true);
            rb.force_ = rb.impulse_ = {};
        }
        World().Step(dt, 8, 3);
        for (const Move& m : moves) {
            // Exactly there, even where Box2D's per-step limit held it back.
            m.rb->body_->SetTransform(ToB2(m.rb->moveTarget_), m.rb->body_->GetAngle());
            // Without this the body would coast on with the speed of the move.
            m.rb->body_->SetLinearVelocity(m.velocity);
            m.rb->hasMove_ = false;
        }
        // Transforms are written before the handlers run, so these see the poses of this step.
        WriteBack();
        Collect();
        Dispatch();
    }

    void WriteBack() {
        for (const auto& r : bodies) {
            Rigidbody2D& rb = *r;
            b2Body& body = *rb.body_;
            if (body.GetType() == b2_staticBody) continue;
            Transform* t = rb.transform();
            const Vector2 p = FromB2(body.GetPosition());
            const float angle = body.GetAngle() * DEG;
            if (Vector2::Distance(p, rb.syncedPosition_) > POSITION_EPSILON) {
                t->SetPosition({p.x, p.y, t->position().z});
                // Read back from the transform rather than taken from p: the trip through the
                // parent's space may round, and SyncBody compares with what the transform returns.
                rb.syncedPosition_ = static_cast<Vector2>(t->position());
            }
            if (std::fabs(AngleDelta(angle, rb.syncedAngle_)) > ANGLE_EPSILON) {
                // Only the angle about z changes; the other stored angles stay as authored.
                const float parentAngle = t->parent() ? WorldAngle(*t->parent()) : 0.0f;
                Vector3 e = t->localEulerAngles();
                e.z = angle - parentAngle;
                t->SetLocalEulerAngles(e);
                rb.syncedAngle_ = WorldAngle(*t);
            }
        }
    }

    static bool Moves(const b2Body* body) { return body->GetType() != b2_staticBody; }

    // Fills `found` with the pairs touching now: solid ones from Box2D's contact list, triggers by
    // testing shapes against each other. The result is sorted and merged at the end, as Dispatch
    // needs.
    void Collect() {
        found.clear();
        // The returned reference holds until the next call, which may move the vector's elements.
        const auto add = [&](Collider2D* a, Collider2D* b, bool trigger) -> Pair& {
            if (a->GetInstanceID() > b->GetInstanceID()) std::swap(a, b);
            Pair p;
            p.idA = a->GetInstanceID();
            p.idB = b->GetInstanceID();
            p.a = Ref<Collider2D>(a);
            p.b = Ref<Collider2D>(b);
            p.trigger = trigger;
            found.push_back(std::move(p));
            return found.back();
        };
        for (b2Contact* contact = World().GetContactList(); contact; contact = contact->GetNext()) {
            // Box2D also lists contacts whose bounding boxes overlap without the shapes touching.
            if (!contact->IsTouching() || !contact->IsEnabled()) continue;
            b2Fixture* fa = contact->GetFixtureA();
            b2Fixture* fb = contact->GetFixtureB();
            Collider2D* ca = ColliderOf(fa);
            Collider2D* cb = ColliderOf(fb);
            if (ca == cb) continue;
            // Box2D's normal runs from its fixture A to B, while a pair is ordered by id. With A's
            // id 9 and B's 4 the pair is (4, 9), so normal and bodies are swapped to match.
            const bool flipped = ca->GetInstanceID() > cb->GetInstanceID();
            Pair& p = add(ca, cb, false);
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            const b2Vec2 n = flipped ? -wm.normal : wm.normal;
            for (int i = 0; i < contact->GetManifold()->pointCount; ++i)
                p.contacts.push_back({FromB2(wm.points[i]), {n.x, n.y}});
            b2Body* ba = (flipped ? fb : fa)->GetBody();
            b2Body* bb = (flipped ? fa : fb)->GetBody();
            p.relativeVelocity = FromB2(bb->GetLinearVelocity() - ba->GetLinearVelocity());
        }
        for (const auto& r : colliders) {
            Collider2D& trigger = *r;
            if (!trigger.isTrigger) continue;
            for (b2Fixture* f : trigger.fixtures_) {
                candidates.clear();
                struct Query : b2QueryCallback {
                    std::vector<b2Fixture*>* out;
                    bool ReportFixture(b2Fixture* fixture) override {
                        out->push_back(fixture);
                        return true;
                    }
                } query;
                query.out = &candidates;
                // The boxes give cheap candidates, and b2TestOverlap below decides. Circles and
                // polygons have the single child 0.
                World().QueryAABB(&query, f->GetAABB(0));
                for (b2Fixture* g : candidates) {
                    Collider2D* other = ColliderOf(g);
                    if (other == &trigger) continue;
                    // Two triggers meet once, from the one made first.
                    if (other->isTrigger && other->GetInstanceID() < trigger.GetInstanceID()) continue;
                    // One side on a kinematic or dynamic body is enough; two static ones make no
                    // pair.
                    if (!Moves(f->GetBody()) && !Moves(g->GetBody())) continue;
                    if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, f->GetBody()->GetTransform(),
                                       g->GetBody()->GetTransform()))
                        continue;
                    add(&trigger, other, true);
                }
            }
        }
        // One pair per two colliders, however many fixtures or contacts they share.
        std::sort(found.begin(), found.end());
        // Equal pairs now lie side by side and are folded in place: two triangles of one collider
        // touching with 2 points each become one pair with 4. The first one's relative velocity
        // stays.
        size_t out = 0;
        for (size_t i = 0; i < found.size(); ++i) {
            if (out > 0 && found[out - 1].SameAs(found[i])) {
                auto& into = found[out - 1].contacts;
                into.insert(into.end(), found[i].contacts.begin(), found[i].contacts.end());
                continue;
            }
            if (out != i) found[out] = std::move(found[i]);
            ++out;
        }
        found.resize(out);
    }

    // Walks two sorted lists side by side. With current {1-2, 1-3} and found {1-3, 2-4} it yields
    // Exit for 1-2, Stay for 1-3 and Enter for 2-4.
    void Dispatch() {
        events.clear();
        size_t i = 0, j = 0;
        while (i < current.size() || j < found.size()) {
            if (j == found.size() || (i < current.size() && current[i] < found[j])) {
                events.push_back({Kind::Exit, current[i++]});
            } else if (i == current.size() || found[j] < current[i]) {
                events.push_back({Kind::Enter, found[j++]});
            } else {
                events.push_back({Kind::Stay, found[j++]});
                ++i;
            }
        }
        // Before delivery, so that a handler removing a collider ends pairs of the new list.
        current.swap(found);
        // The handlers may step or query the world again: they get a list of their own.
        std::vector<Event> pass;
        pass.swap(events);
        for (const Event& e : pass) Deliver(e.kind, e.pair);
        pass.clear();
        if (events.capacity() < pass.capacity()) events.swap(pass);
    }

    // A collider leaving ends its contacts at once, while it still exists.
    void EndPairsOf(std::int64_t id) {
        std::vector<Pair> ended;
        std::erase_if(current, [&](Pair& p) {
            if (p.idA != id && p.idB != id) return false;
            ended.push_back(std::move(p));
            return true;
        });
        for (const Pair& p : ended) Deliver(Kind::Exit, p);
    }

    // --- Handlers ------------------------------------------------------------------

    template <class H, class F>
    static void CallHandlers(GameObject& go, const char* where, F&& call) {
        bool any = false;
        for (const auto& c : go.components()) any = any || dynamic_cast<H*>(c.get()) != nullptr;
        if (!any) return;
        // A handler may add or destroy components.
        std::vector<Ref<Component>> handlers;
        for (const auto& c : go.components())
            if (dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
        for (const auto& ref : handlers) {
            Component* c = ref.Get();
            if (!c) continue;
            GuardedCall(where, [&] { call(*dynamic_cast<H*>(c)); });
        }
    }

    void Deliver(Kind kind, const Pair& p) {
        for (int side = 0; side < 2; ++side) {
            Collider2D* self = (side == 0 ? p.a : p.b).Get();
            Collider2D* other = (side == 0 ? p.b : p.a).Get();
            // Either collider may have been destroyed by a handler meanwhile; then neither side
            // hears more of this pair.
            if (!self || !other) return;
            GameObject* go = self->gameObject();
            // Exit still reaches an object switched off, which is how it learns that its contacts
            // ended.
            if (kind != Kind::Exit && !go->activeInHierarchy()) continue;
            if (p.trigger) {
                CallHandlers<ITrigger2DHandler>(*go, "OnTrigger2D", [&](ITrigger2DHandler& h) {
                    // Checked before each handler, as the one before may have destroyed a
                    // collider.
                    if (!p.a || !p.b) return;
                    if (kind == Kind::Enter) h.OnTriggerEnter2D(other);
                    if (kind == Kind::Stay) h.OnTriggerStay2D(other);
                    if (kind == Kind::Exit) h.OnTriggerExit2D(other);
                });
            } else {
                Collision2D collision;
                collision.collider = other;
                collision.otherCollider = self;
                collision.rigidbody = other->attachedRigidbody();
                // Side 1 sees the pair mirrored: (5, 0) for a's side is (-5, 0) for b's, and the
                // normals turn round with it.
                collision.relativeVelocity = side == 0 ? p.relativeVelocity : -p.relativeVelocity;
                collision.contacts = p.contacts;
                if (side == 1)
                    for (auto& cp : collision.contacts) cp.normal = -cp.normal;
                CallHandlers<ICollision2DHandler>(*go, "OnCollision2D", [&](ICollision2DHandler& h) {
                    if (!p.a || !p.b) return;
                    if (kind == Kind::Enter) h.OnCollisionEnter2D(collision);
                    if (kind == Kind::Stay) h.OnCollisionStay2D(collision);
                    if (kind == Kind::Exit) h.OnCollisionExit2D(collision);
                });
            }
        }
    }

    // --- Queries -------------------------------------------------------------------

    static bool InMask(const Collider2D& c, int mask) {
        const int layer = c.gameObject()->layer;
        // The range check also keeps the shift valid; a layer outside 0 to 31 matches no mask.
        return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
    }
};

namespace {
PhysicsWorld& W() {
    static PhysicsWorld w;
    return w;
}
}  // namespace

Vector2 Physics2D::gravity() { return W().gravity; }

void Physics2D::SetGravity(Vector2 value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) {
        Log::Warning("Physics2D: gravity must be finite; left as it was");
        return;
    }
    W().gravity = value;
    if (W().world) W().world->SetGravity(ToB2(value));
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    RaycastHit2D hit;
    const float length = direction.Magnitude();
    if (!(length > 1e-6f) || !std::isfinite(length) || !std::isfinite(origin.x) || !std::isfinite(origin.y) ||
        std::isnan(distance) || distance <= 0)
        return hit;
    // An unlimited ray still needs an end: far beyond any screen.
    const float reach = std::min(distance, 1e6f);
    const Vector2 end = origin + direction / length * reach;
    PhysicsWorld& w = W();
    w.Sync();
    struct Cast : b2RayCastCallback {
        int mask;
        RaycastHit2D* hit;
        float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            Collider2D* c = ColliderOf(fixture);
            // -1 tells Box2D to go on as if this fixture were not there.
            if (!PhysicsWorld::InMask(*c, mask)) return -1;
            hit->collider = c;
            hit->point = FromB2(point);
            hit->normal = {normal.x, normal.y};
            hit->fraction = fraction;
            // Cuts the ray at this hit, so a later report is nearer and the last one written is
            // the nearest.
            return fraction;  // nearer ones may follow
        }
    } cast;
    cast.mask = layerMask;
    cast.hit = &hit;
    w.World().RayCast(&cast, ToB2(origin), ToB2(end));
    // The fraction runs along the ray as cast: 0.25 of a reach of 400 is 100 pixels.
    if (hit.collider) hit.distance = hit.fraction * reach;
    return hit;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    PhysicsWorld& w = W();
    w.Sync();
    // The nearest to the viewer (least z) wins; of equals, the one enabled last.
    Collider2D* best = nullptr;
    float bestZ = 0;
    for (const auto& r : w.colliders) {
        Collider2D& c = *r;
        if (!PhysicsWorld::InMask(c, layerMask) || !c.OverlapPoint(point)) continue;
        const float z = c.transform()->position().z;
        if (!best || z <= bestZ) {
            best = &c;
            bestZ = z;
        }
    }
    return best;
}

// Tests the fixtures as last synced, without a sync of its own; a collider with none holds no
// point.
bool Collider2D::OverlapPoint(Vector2 point) const {
    const b2Vec2 p = ToB2(point);
    for (const b2Fixture* f : fixtures_)
        if (f->TestPoint(p)) return true;
    return false;
}

void Physics2D::SyncTransforms() { W().Sync(); }

void Physics2D::Simulate(float dt) { W().Step(dt); }

void Physics2D::SendMouseEvents() {
    PhysicsWorld& w = W();
    // The entry is copied and erased before the handlers run, as they may change `pressed`
    // themselves. The object that was pressed gets the call, and nothing happens if it is gone.
    const auto release = [&](int id) {
        const auto it = w.pressed.find(id);
        if (it == w.pressed.end()) return;
        const Ref<GameObject> pressed = it->second;
        w.pressed.erase(it);
        if (GameObject* go = pressed.Get())
            PhysicsWorld::CallHandlers<IMouseHandler>(*go, "OnMouseUp", [](IMouseHandler& h) { h.OnMouseUp(); });
    };
    const auto press = [&](int id, Vector2 at) {
        if (w.colliders.empty()) return;
        if (Collider2D* c = OverlapPoint(at)) {
            w.pressed[id] = Ref<GameObject>(c->gameObject());
            PhysicsWorld::CallHandlers<IMouseHandler>(*c->gameObject(), "OnMouseDown",
                                                      [](IMouseHandler& h) { h.OnMouseDown(); });
        }
    };
    // Each finger presses on its own; a copy, as a handler may inject input.
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& t : touches) {
        if (t.phase == TouchPhase::Began) press(t.fingerId, t.position);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) release(t.fingerId);
    }
    // The mouse button that the touches stand in for is not pressed twice.
    if (Input::mousePresent() && touches.empty()) {
        const Vector3 p = Input::mousePosition();
        if (Input::GetMouseButtonUp(0)) release(MOUSE_ID);
        if (Input::GetMouseButtonDown(0)) press(MOUSE_ID, {p.x, p.y});
    }
}

// Forgets the Box2D pointers in the components before the world that owns them goes. No Exit is
// delivered, and components must register again to take part. The epoch grows instead of
// restarting, so an attachment looked up earlier cannot pass for current.
void Physics2D::Reset() {
    PhysicsWorld& w = W();
    for (const auto& r : w.colliders) {
        if (Collider2D* c = r.Get()) {
            c->fixtures_.clear();
            c->body_ = nullptr;
            c->ownsBody_ = false;
        }
    }
    for (const auto& r : w.bodies)
        if (Rigidbody2D* rb = r.Get()) rb->body_ = nullptr;
    w.world.reset();
    w.bodies.clear();
    w.colliders.clear();
    w.current.clear();
    w.found.clear();
    w.pressed.clear();
    w.gravity = {0, -9.81f * PPM};
    w.attachEpoch += 1;
}

// Pairs of colliders, triggers included, not contact points.
int Physics2D::ContactCount() { return static_cast<int>(W().current.size()); }

// Adds a collider once; its shape is made at the next sync. The position in the list decides ties
// in OverlapPoint.
void Physics2D::Register(Collider2D* collider) {
    auto& list = W().colliders;
    if (std::none_of(list.begin(), list.end(), [&](const Ref<Collider2D>& r) { return r.Get() == collider; }))
        list.emplace_back(collider);
}

void Physics2D::Unregister(Collider2D* collider) {
    PhysicsWorld& w = W();
    std::erase_if(w.colliders, [&](const Ref<Collider2D>& r) { return !r || r.Get() == collider; });
    // After the removal from the list: exit handlers run here, and a sync from one of them would
    // otherwise build the shape again.
    w.DropShape(*collider, true);
}

void Physics2D::Register(Rigidbody2D* body) {
    PhysicsWorld& w = W();
    w.attachEpoch += 1;
    if (std::none_of(w.bodies.begin(), w.bodies.end(), [&](const Ref<Rigidbody2D>& r) { return r.Get() == body; }))
        w.bodies.emplace_back(body);
}

void Physics2D::Unregister(Rigidbody2D* body) {
    PhysicsWorld& w = W();
    w.attachEpoch += 1;
    std::erase_if(w.bodies, [&](const Ref<Rigidbody2D>& r) { return !r || r.Get() == body; });
    if (!body->body_) return;
    // Its colliders leave with it; they come back on the next step as whatever they are then.
    for (const auto& r : std::vector<Ref<Collider2D>>(w.colliders))
        if (Collider2D* c = r.Get(); c && c->body_ == body->body_) w.DropShape(*c, true);
    // Read before the body is destroyed; SyncBody starts a new body with these.
    body->velocity_ = FromB2(body->body_->GetLinearVelocity());
    body->angularVelocity_ = body->body_->GetAngularVelocity() * DEG;
    if (w.world) w.world->DestroyBody(body->body_);
    body->body_ = nullptr;
}

}  // namespace engine
