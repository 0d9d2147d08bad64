/*
 * Builds rigid bodies from circles, polygons and walls, and carries their settings into Box2D. The
 * create functions turn outlines into convex shapes in design units and hand them to make();
 * nothing reaches Box2D until the node enters a scene with a physics world and nodeEntered() joins
 * it. Setters store the value first, then call change(), which returns at once outside a world,
 * marks dirty_ while the world is stepping, and otherwise writes through applyChanges(). The world
 * flushes dirty_ after its step.
 */
#include "engine/physics/PhysicsBody.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/Units.h"
#include "engine/physics/detail/Wake.h"
#include "engine/sys/Log.h"

namespace engine {

namespace {

// Positive when o, a, b turn left, zero when they lie on one line: (0,0), (1,0), (1,1) gives 1.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Counter-clockwise convex hull without repeated or collinear points
// (Andrew's monotone chain): Box2D polygons must be convex and not
// degenerate, and a hull is what a solid outline of loose points means.
std::vector<Vec2> convexHull(std::vector<Vec2> p) {
    std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    // Points closer than Box2D would weld count once.
    constexpr float kWeld = 0.25f;
    p.erase(std::unique(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.distance(b) < kWeld; }), p.end());
    // Also keeps p.size() - 1 below from wrapping round on an empty list.
    if (p.size() < 3) return {};
    std::vector<Vec2> h(2 * p.size());
    size_t k = 0;
    // Lower chain, left to right. A point that makes no left turn is popped, and <= 0 drops
    // collinear ones too: of (0,0), (1,0), (2,0) the middle one goes.
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // Upper chain, back from the last point but one, since the last already ends the lower chain.
    // t stops the pops from eating into the lower chain.
    for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // The walk ends on its starting point, so the repeat is cut. Points all on one line leave two
    // here, which createPolygon() rejects.
    h.resize(k - 1);
    return h;
}

// Shoelace sum, positive for counter-clockwise corners: a 2 by 2 square sums to 8 and gives 4.
float area(const std::vector<Vec2>& poly) {
    float a = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

}  // namespace

// --- creation ---------------------------------------------------------------

std::shared_ptr<PhysicsBody> PhysicsBody::make(std::vector<Shape> shapes, const PhysicsMaterial& material) {
    // std::make_shared cannot reach the private constructor, so the object is made with new inside
    // this member.
    std::shared_ptr<PhysicsBody> body(new PhysicsBody());
    body->shapes_ = std::move(shapes);
    body->material_ = material;
    return body;
}

std::shared_ptr<PhysicsBody> PhysicsBody::createCircle(float radius, const PhysicsMaterial& material, Vec2 offset) {
    std::vector<Shape> shapes;
    if (radius > 0) {
        Shape circle;
        circle.circle = true;
        circle.center = offset;
        circle.radius = radius;
        shapes.push_back(std::move(circle));
    } else {
        log::warn("physics: a circle body of radius %g has no shape", radius);
    }
    return make(std::move(shapes), material);
}

// Goes through the polygon checks, so a box under one square unit, such as 2 by 0.4, ends up
// without a shape.
std::shared_ptr<PhysicsBody> PhysicsBody::createBox(Size size, const PhysicsMaterial& material, Vec2 offset) {
    float hw = size.width / 2, hh = size.height / 2;
    return createPolygon({{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}, material, offset);
}

std::shared_ptr<PhysicsBody> PhysicsBody::createPolygon(const std::vector<Vec2>& points, const PhysicsMaterial& material,
                                                        Vec2 offset) {
    std::vector<Vec2> moved;
    moved.reserve(points.size());
    for (Vec2 p : points) moved.push_back(p + offset);
    std::vector<Vec2> hull = convexHull(std::move(moved));
    std::vector<Shape> shapes;
    if (hull.size() < 3 || area(hull) < 1) {
        log::warn("physics: a polygon body of %zu points encloses no area and has no shape", points.size());
        return make(std::move(shapes), material);
    }
    // Box2D takes at most b2_maxPolygonVertices corners: a larger hull is cut
    // into a fan of pieces that share its first corner.
    constexpr size_t kMax = b2_maxPolygonVertices;
    // Each piece starts on the last corner of the one before, so no gap opens between them. With a
    // limit of 8, a 10-corner hull gives corners 0 to 7, then 0, 7, 8, 9. The loop condition
    // leaves at least two corners besides the first, so no piece is less than a triangle.
    for (size_t start = 1; start + 1 < hull.size(); start += kMax - 2) {
        Shape piece;
        piece.points.push_back(hull[0]);
        for (size_t i = start; i < hull.size() && piece.points.size() < kMax; ++i) piece.points.push_back(hull[i]);
        shapes.push_back(std::move(piece));
    }
    return make(std::move(shapes), material);
}

std::shared_ptr<PhysicsBody> PhysicsBody::createEdgeBox(Size size, const PhysicsMaterial& material, float border,
                                                        Vec2 offset) {
    // Solid walls, not bare edges: a fast body meets some depth, and the
    // walls stand outside so the inside keeps the size asked for.
    float t = std::max(border, 1.f);
    float hw = size.width / 2, hh = size.height / 2;
    // Corners are listed counter-clockwise by hand, as these shapes skip convexHull(). For a 100
    // by 50 box with border 2 the floor is centred at y -26 with half extents 52 and 1, so its top
    // lies at -25, the inner edge.
    auto wall = [&](float cx, float cy, float halfW, float halfH) {
        Vec2 c = offset + Vec2{cx, cy};
        Shape s;
        s.points = {c + Vec2{-halfW, -halfH}, c + Vec2{halfW, -halfH}, c + Vec2{halfW, halfH}, c + Vec2{-halfW, halfH}};
        return s;
    };
    std::vector<Shape> shapes = {
        wall(0, -hh - t / 2, hw + t, t / 2),  // floor, across the corners
        wall(0, hh + t / 2, hw + t, t / 2),   // ceiling
        wall(-hw - t / 2, 0, t / 2, hh),      // left
        wall(hw + t / 2, 0, t / 2, hh),       // right
    };
    auto body = make(std::move(shapes), material);
    body->dynamic_ = false;
    return body;
}

// The world lists bodies by raw pointer, so the body must take itself out before its memory goes.
PhysicsBody::~PhysicsBody() {
    if (world_) world_->removeBody(*this);
}

// --- properties --------------------------------------------------------------

void PhysicsBody::change(unsigned what) {
    if (!b2body_) return;  // not in a world yet: applied when it joins
    // Only bits are kept, not values: if a setting changes twice during one step, the last value
    // stored is the one applied.
    if (world_->isStepping()) {
        dirty_ |= what;
        return;
    }
    applyChanges(what);
}

void PhysicsBody::applyChanges(unsigned what) {
    using namespace physics_units;
    b2Body* b = b2body_;
    // The type goes first because Box2D ignores velocities set on a static body: a body made
    // dynamic and given a velocity in the same step would otherwise lose the velocity.
    if (what & kType) {
        b->SetType(dynamic_ ? b2_dynamicBody : b2_staticBody);
        if (!dynamic_) {
            // From now on the body follows its node: start from where it is.
            lastWorld_ = toUnits(b->GetPosition());
            lastAngle_ = b->GetAngle();
        }
    }
    if (what & kGravity) {
        b->SetGravityScale(gravity_ ? 1.f : 0.f);
        // A sleeping body is not simulated, so without this it would hang still under its new
        // gravity setting.
        b->SetAwake(true);
    }
    if (what & kLinear) {
        b->SetLinearVelocity(toMetres(velocity_));
        b->SetAwake(true);
    }
    if (what & kAngular) {
        b->SetAngularVelocity(angularVelocity_);
        b->SetAwake(true);
    }
    if (what & kFilter) {
        // Box2D does not ask the contact filter again for a contact that already exists unless it
        // is marked, so new masks would miss bodies already touching.
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
        physics_detail::wakeWithTouching(b);
    }
}

void PhysicsBody::setDynamic(bool dynamic) {
    if (dynamic == dynamic_) return;
    dynamic_ = dynamic;
    change(kType);
}

void PhysicsBody::setGravityEnable(bool enable) {
    if (enable == gravity_) return;
    gravity_ = enable;
    change(kGravity);
}

// No early return for an equal value, unlike the setters above: once the body moves in a world,
// velocity_ is no longer its current speed.
void PhysicsBody::setVelocity(Vec2 velocity) {
    velocity_ = velocity;
    change(kLinear);
}

// Box2D holds the live value, except before joining or while a new one waits in dirty_. A velocity
// set during a step therefore reads back at once.
Vec2 PhysicsBody::getVelocity() const {
    if (b2body_ && !(dirty_ & kLinear)) return physics_units::toUnits(b2body_->GetLinearVelocity());
    return velocity_;
}

void PhysicsBody::setAngularVelocity(float radiansPerSecond) {
    angularVelocity_ = radiansPerSecond;
    change(kAngular);
}

float PhysicsBody::getAngularVelocity() const {
    if (b2body_ && !(dirty_ & kAngular)) return b2body_->GetAngularVelocity();
    return angularVelocity_;
}

void PhysicsBody::setCategoryBitmask(uint32_t bits) {
    category_ = bits;
    change(kFilter);
}

void PhysicsBody::setCollisionBitmask(uint32_t bits) {
    collision_ = bits;
    change(kFilter);
}

void PhysicsBody::setContactTestBitmask(uint32_t bits) {
    contactTest_ = bits;
    change(kFilter);
}

// Both directions must match: category 1 with collision mask 2 meets category 2 with mask 1, but
// not category 2 with mask 2, since 1 & 2 is 0.
bool PhysicsBody::collidesWith(const PhysicsBody& o) const {
    return (category_ & o.collision_) != 0 && (o.category_ & collision_) != 0;
}

bool PhysicsBody::reportsContactWith(const PhysicsBody& o) const {
    return (category_ & o.contactTest_) != 0 && (o.category_ & contactTest_) != 0;
}

// --- the node ------------------------------------------------------------------

void PhysicsBody::attachNode(Node* node) { node_ = node; }

void PhysicsBody::detachNode() {
    if (world_) world_->removeBody(*this);
    node_ = nullptr;
}

// Climbs to the topmost ancestor to find the scene. A body that already has a world, even one it
// is still waiting to join, is left alone.
void PhysicsBody::nodeEntered() {
    if (world_ || !node_) return;
    const Node* root = node_;
    while (root->getParent()) root = root->getParent();
    auto* scene = dynamic_cast<const Scene*>(root);
    PhysicsWorld* world = scene ? PhysicsWorld::of(*scene) : nullptr;
    if (!world) {
        log::warn("physics: a node with a body entered a scene without a physics world; the body stays out of it");
        return;
    }
    world->addBody(*this);
}

// node_ stays set, so the body can join again when the node next enters a scene.
void PhysicsBody::nodeExited() {
    if (world_) world_->removeBody(*this);
}

}  // namespace engine
