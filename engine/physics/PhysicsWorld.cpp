/*
 * Runs a Box2D world and keeps it matched with the scene's nodes. A step has a fixed order: node
 * moves made by code are pulled into the bodies, Box2D advances, work put off during the step is
 * applied, and dynamic bodies are pushed back to their nodes. The last synchronised values on each
 * body tell a move by code from the previous push. The body lists hold raw pointers, so a body
 * must leave through removeBody() before it dies; while stepping_ is set, joining and destroying
 * wait in the pending lists.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/detail/PhysicsContacts.h"
#include "engine/physics/detail/Units.h"
#include "engine/physics/detail/Wake.h"
#include "engine/sys/Check.h"
#include "engine/sys/Log.h"

namespace engine {

using namespace physics_units;

namespace {

// Box2D's recommended iteration counts.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Sums the rotations up to the root, 0 without a parent. poseOf() adds this and pushToNodes()
// subtracts it, so the two must stay exact opposites.
float rotationOfAncestors(const Node* parent) {
    float r = 0;
    for (const Node* p = parent; p; p = p->getParent()) r += p->getRotation();
    return r;
}

struct Pose {
    Vec2 position;  // scene space
    float angle;    // Box2D radians
};

// Where a node puts its body's origin in the scene.
Pose poseOf(const Node& node) {
    const Node* parent = node.getParent();
    Vec2 p = parent ? parent->nodeToWorldTransform().apply(node.getPosition()) : node.getPosition();
    return {p, nodeRotationToAngle(node.getRotation() + rotationOfAncestors(parent))};
}

}  // namespace

PhysicsWorld& PhysicsWorld::attachTo(Scene& scene, Vec2 gravity) {
    // Shared ownership is needed here: step() locks a weak pointer to this world to stay alive
    // through its callbacks.
    auto world = std::make_shared<PhysicsWorld>(gravity);
    scene.setPhysics(world);
    return *world;
}

// Null both when the scene has no physics and when its physics is of another type.
PhysicsWorld* PhysicsWorld::of(const Scene& scene) { return dynamic_cast<PhysicsWorld*>(scene.getPhysics()); }

PhysicsWorld::PhysicsWorld(Vec2 gravity)
    : world_(std::make_unique<b2World>(toMetres(gravity))), contacts_(std::make_unique<Contacts>(*this)),
      gravity_(gravity) {
    world_->SetContactFilter(contacts_.get());
    world_->SetContactListener(contacts_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // The bodies outlive the world when their nodes do (a scene releases its
    // world before its children): they are left detached, not dangling.
    for (PhysicsBody* b : bodies_) release(*b);
    // release() leaves the lists alone, which is what makes these loops valid; removeBody() would
    // erase from the vector being walked.
    for (PhysicsBody* b : pendingAdd_) release(*b);
    // Box2D keeps plain pointers to contacts_, and member order would destroy contacts_ first, so
    // the world is ended here by hand.
    world_.reset();
}

void PhysicsWorld::setGravity(Vec2 gravity) {
    gravity_ = gravity;
    world_->SetGravity(toMetres(gravity));
    for (PhysicsBody* b : bodies_) b->b2body_->SetAwake(true);  // sleeping bodies would miss the change
}

// --- bodies ----------------------------------------------------------------------

void PhysicsWorld::addBody(PhysicsBody& body) {
    body.world_ = this;
    // Box2D refuses new bodies during its step. world_ is already set, so the waiting body can
    // still be found and removed.
    if (stepping_) {
        body.pendingAdd_ = true;
        pendingAdd_.push_back(&body);
        return;
    }
    create(body);
}

void PhysicsWorld::create(PhysicsBody& body) {
    Node* node = body.node_;
    Pose pose = node ? poseOf(*node) : Pose{{}, 0};
    b2BodyDef def;
    def.type = body.dynamic_ ? b2_dynamicBody : b2_staticBody;
    def.position = toMetres(pose.position);
    def.angle = pose.angle;
    def.linearVelocity = toMetres(body.velocity_);
    def.angularVelocity = body.angularVelocity_;
    def.gravityScale = body.gravity_ ? 1.f : 0.f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&body);
    b2Body* b = world_->CreateBody(&def);

    // Both shape objects are declared outside the branch because fd.shape points at one of them
    // until CreateFixture() has copied it.
    for (const auto& s : body.shapes_) {
        b2CircleShape circle;
        b2PolygonShape polygon;
        b2FixtureDef fd;
        fd.density = body.material_.density;
        fd.friction = body.material_.friction;
        fd.restitution = body.material_.restitution;
        if (s.circle) {
            circle.m_p = toMetres(s.center);
            circle.m_radius = toMetres(s.radius);
            fd.shape = &circle;
        } else {
            // The array has no bounds check: it relies on PhysicsBody cutting polygons to
            // b2_maxPolygonVertices corners.
            b2Vec2 v[b2_maxPolygonVertices];
            int n = static_cast<int>(s.points.size());
            for (int i = 0; i < n; ++i) v[i] = toMetres(s.points[i]);
            polygon.Set(v, n);
            fd.shape = &polygon;
        }
        b->CreateFixture(&fd);
    }

    body.b2body_ = b;
    // The definition above took the current fields, so no earlier change is left to apply.
    body.dirty_ = 0;
    if (node) {
        body.lastLocal_ = node->getPosition();
        body.lastRotation_ = node->getRotation();
    }
    // Recording the starting pose keeps the next pullFromNodes() from taking the placement for a
    // move.
    body.lastWorld_ = pose.position;
    body.lastAngle_ = pose.angle;
    bodies_.push_back(&body);
}

b2Body* PhysicsWorld::release(PhysicsBody& body) {
    body.world_ = nullptr;
    if (body.pendingAdd_) {
        body.pendingAdd_ = false;
        return nullptr;
    }
    b2Body* b = body.b2body_;
    if (!b) return nullptr;
    // Keep its motion, should it join a world again.
    body.velocity_ = body.getVelocity();
    // The getters must run before b2body_ and dirty_ are cleared: they read the live motion from
    // Box2D, or the value still pending.
    body.angularVelocity_ = body.getAngularVelocity();
    body.b2body_ = nullptr;
    body.dirty_ = 0;
    return b;
}

void PhysicsWorld::removeBody(PhysicsBody& body) {
    // Must come before release(), which clears the flag tested here.
    if (body.pendingAdd_) std::erase(pendingAdd_, &body);
    b2Body* b = release(body);
    if (!b) return;
    std::erase(bodies_, &body);
    // Box2D's callbacks still in this step find no body here and skip it.
    b->GetUserData().pointer = 0;
    if (stepping_) pendingDestroy_.push_back(b);
    else world_->DestroyBody(b);
}

// --- stepping ----------------------------------------------------------------------

void PhysicsWorld::autoStep(float dt) {
    if (autoStep_) step(dt);
}

void PhysicsWorld::step(float dt) {
    if (!ENGINE_CHECK(!stepping_, "PhysicsWorld::step: called from inside a physics callback; step after the "
                                  "current one has ended (the call is ignored)"))
        return;
    // Written as !(dt > 0) so that NaN is refused along with zero and negative times.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    // A listener may drop the scene that owns this world.
    auto self = weak_from_this().lock();
    pullFromNodes();
    stepping_ = true;
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    // Cleared before the pending work, so that changes made from here on go straight to Box2D.
    stepping_ = false;
    applyPending();
    pushToNodes();
}

void PhysicsWorld::pullFromNodes() {
    for (PhysicsBody* body : bodies_) {
        Node* node = body->node_;
        if (!node) continue;
        // Only code moves a dynamic body's node: its parents moving leave the
        // body where physics put it. A static body follows its parents too.
        if (body->dynamic_ && node->getPosition() == body->lastLocal_ && node->getRotation() == body->lastRotation_)
            continue;
        Pose p = poseOf(*node);
        // Exact comparison works because an unmoved node gives the same result from the same
        // inputs.
        if (!body->dynamic_ && p.position == body->lastWorld_ && p.angle == body->lastAngle_) continue;
        // This is a jump, not a push: the velocity stays as it was. SetTransform() does not wake a
        // body either, so without the next call a sleeping one could stay hanging where it was
        // put.
        body->b2body_->SetTransform(toMetres(p.position), p.angle);
        physics_detail::wakeWithTouching(body->b2body_);
        body->lastLocal_ = node->getPosition();
        body->lastRotation_ = node->getRotation();
        body->lastWorld_ = p.position;
        body->lastAngle_ = p.angle;
    }
}

void PhysicsWorld::applyPending() {
    // Departed bodies go first, so that those joining below never meet them. The list is moved out
    // and cleared, as a moved-from vector has no promised content.
    auto destroy = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (b2Body* b : destroy) world_->DestroyBody(b);
    for (PhysicsBody* body : bodies_) {
        if (!body->dirty_) continue;
        unsigned what = body->dirty_;
        body->dirty_ = 0;
        body->applyChanges(what);
    }
    // Joiners need no dirty bits: change() does nothing without a Box2D body, and create() reads
    // the fields as they now stand.
    auto adds = std::move(pendingAdd_);
    pendingAdd_.clear();
    for (PhysicsBody* body : adds) {
        // Cleared first, since release() takes a body with this flag to have no Box2D body.
        body->pendingAdd_ = false;
        create(*body);
    }
}

void PhysicsWorld::pushToNodes() {
    for (PhysicsBody* body : bodies_) {
        Node* node = body->node_;
        // Static bodies are led by their nodes, so nothing is written back to them.
        if (!node || !body->dynamic_) continue;
        const b2Body* b = body->b2body_;
        Vec2 world = toUnits(b->GetPosition());
        float rotation = angleToNodeRotation(b->GetAngle());
        const Node* parent = node->getParent();
        Vec2 local = parent ? parent->convertToNodeSpace(world) : world;
        // The node stores its own share: a body at 50 under parents totalling 20 gives 30.
        rotation -= rotationOfAncestors(parent);
        node->setPosition(local);
        node->setRotation(rotation);
        // These must equal what the node was just given, or the next pull would see a move by code
        // and reset the body. The world pose is not refreshed: it is not compared for dynamic
        // bodies, and applyChanges() sets it when one turns static.
        body->lastLocal_ = local;
        body->lastRotation_ = rotation;
    }
}

}  // namespace engine
