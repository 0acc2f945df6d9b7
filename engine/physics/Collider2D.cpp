/*
 * Supplies the physics world with collider shapes: MakeOutline turns the authored fields into a
 * circle or convex pieces in local units, and AppendShapeKey lists the values that decide when
 * they are made again. Enabling a collider registers it with Physics2D, and disabling or
 * destroying it takes it out. A polygon is first freed of repeated points and turned
 * counterclockwise, which IsConvex, InTriangle and Triangulate rely on.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

float SignedArea(const std::vector<Vector2>& ps) {
    float a = 0;
    // Shoelace sum: positive for a counterclockwise outline, negative for a clockwise one.
    for (size_t i = 0; i < ps.size(); ++i) a += Cross(ps[i], ps[(i + 1) % ps.size()]);
    return a * 0.5f;
}

bool IsConvex(const std::vector<Vector2>& ps) {
    for (size_t i = 0; i < ps.size(); ++i) {
        const Vector2 a = ps[i], b = ps[(i + 1) % ps.size()], c = ps[(i + 2) % ps.size()];
        if (Cross(b - a, c - b) < 0) return false;
    }
    return true;
}

// Points on the border count as inside, so a vertex touching an ear's edge blocks the ear.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// Ear clipping of a counterclockwise outline into triangles.
std::vector<std::vector<Vector2>> Triangulate(std::vector<Vector2> ps) {
    std::vector<std::vector<Vector2>> out;
    // A pass removes one point or leaves the loop; an outline of 6 points cut to the end gives 4
    // triangles.
    size_t guard = ps.size() * ps.size() + 8;
    while (ps.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0; i < ps.size(); ++i) {
            const size_t n = ps.size();
            const Vector2 a = ps[(i + n - 1) % n], b = ps[i], c = ps[(i + 1) % n];
            // A reflex or straight corner is no ear.
            if (Cross(b - a, c - b) <= 0) continue;
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k) {
                if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
                empty = !InTriangle(ps[k], a, b, c);
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            ps.erase(ps.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // self-crossing outline: what was cut so far
    }
    if (ps.size() == 3) out.push_back(ps);
    return out;
}

}  // namespace

ENGINE_REGISTER(Collider2D, "engine.Collider2D")
ENGINE_REGISTER(BoxCollider2D, "engine.BoxCollider2D")
ENGINE_REGISTER(CircleCollider2D, "engine.CircleCollider2D")
ENGINE_REGISTER(PolygonCollider2D, "engine.PolygonCollider2D")

void Collider2D::Bind(TypeBuilder<Collider2D>& b) {
    b.Field("isTrigger", &Collider2D::isTrigger).Field("offset", &Collider2D::offset);
}
void BoxCollider2D::Bind(TypeBuilder<BoxCollider2D>& b) { b.Field("size", &BoxCollider2D::size); }
void CircleCollider2D::Bind(TypeBuilder<CircleCollider2D>& b) { b.Field("radius", &CircleCollider2D::radius); }
void PolygonCollider2D::Bind(TypeBuilder<PolygonCollider2D>& b) { b.Field("points", &PolygonCollider2D::points); }

void Collider2D::OnEnable() { Physics2D::Register(this); }
void Collider2D::OnDisable() { Physics2D::Unregister(this); }
void Collider2D::OnDestroy() { Physics2D::Unregister(this); }

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // PhysicsWorld::Attachment fills attached_ during a sync; before that, or once that body is
    // gone, the parents are searched.
    if (Rigidbody2D* rb = attached_.Get()) return rb;
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody2D>(true) : nullptr;
}

Collider2D::Outline BoxCollider2D::MakeOutline() const {
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    Outline o;
    o.polygons.push_back({{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}});
    return o;
}

Collider2D::Outline CircleCollider2D::MakeOutline() const {
    Outline o;
    o.circle = true;
    // A negative radius counts by its size.
    o.radius = std::fabs(radius);
    return o;
}

Collider2D::Outline PolygonCollider2D::MakeOutline() const {
    Outline o;
    std::vector<Vector2> ps;
    for (const Vector2& p : points) {
        // An empty outline makes no fixture, and the physics world then warns and leaves the
        // collider out.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return o;
        if (ps.empty() || Vector2::Distance(ps.back(), p) > 1e-6f) ps.push_back(p);
    }
    while (ps.size() > 1 && Vector2::Distance(ps.front(), ps.back()) <= 1e-6f) ps.pop_back();
    if (ps.size() < 3) return o;
    if (SignedArea(ps) < 0) std::reverse(ps.begin(), ps.end());
    // 8 is Box2D's usual vertex limit; Build skips larger pieces, so a convex outline of 9 points
    // is cut into triangles too.
    if (ps.size() <= 8 && IsConvex(ps))
        o.polygons.push_back(std::move(ps));
    else
        o.polygons = Triangulate(std::move(ps));
    return o;
}

void PolygonCollider2D::AppendShapeKey(std::vector<float>& key) const {
    for (const Vector2& p : points) key.insert(key.end(), {p.x, p.y});
}

}  // namespace engine
