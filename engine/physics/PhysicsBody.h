#pragma once
// A rigid body carried by a node. Give it to a node with
// Node::setPhysicsBody: it joins the physics world of the scene the node runs
// in when the node enters that scene, and leaves it when the node leaves the
// scene, drops the body or is destroyed. Inside a physics callback joining
// and leaving wait until the world's step has ended.
//
// Units are design units: positions and sizes in units, velocities in units
// per second, angular velocity in radians per second, counter-clockwise.
// The body's origin is the node's position (its anchor point) in the node's
// parent; shapes are placed relative to that origin.
//
// The node follows the body: after each step the node's position and
// rotation are set from the body. Code that moves or turns the node moves
// the body with it at the next step, so bodies are placed by setting node
// positions. A static body also follows its node when a parent moves. The
// node's parents may be translated; their rotation and scale do not turn or
// scale the shapes.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

class b2Body;

namespace engine {

class PhysicsWorld;

struct PhysicsMaterial {
    // Mass per area. The engine shows no masses, so only the ratio between
    // bodies matters.
    float density = 1;
    // How much of the speed into a surface comes back: 0 none, 1 all. A
    // touching pair bounces with the product of the two restitutions.
    float restitution = 0;
    // A touching pair rubs with the product of the two frictions.
    float friction = 0.5f;
};

class PhysicsBody : public NodeBody, public std::enable_shared_from_this<PhysicsBody> {
public:
    // Bit masks (32 bits). Two bodies collide when the category of each meets
    // the collision mask of the other; their contact is reported to the
    // world's contact listener when the category of each meets the
    // contact-test mask of the other. Bodies that do not collide but are
    // reported pass through each other and are still reported.
    static constexpr uint32_t kAllBits = 0xFFFFFFFFu;

    // A circle of `radius` centred `offset` from the body's origin.
    static std::shared_ptr<PhysicsBody> createCircle(float radius, const PhysicsMaterial& material = {},
                                                     Vec2 offset = {});
    // A solid box of `size` centred `offset` from the origin.
    static std::shared_ptr<PhysicsBody> createBox(Size size, const PhysicsMaterial& material = {}, Vec2 offset = {});
    // A solid convex polygon through `points` (relative to the origin, then
    // shifted by `offset`). A concave outline is replaced by its convex hull;
    // fewer than three distinct points make no shape (and a warning).
    static std::shared_ptr<PhysicsBody> createPolygon(const std::vector<Vec2>& points,
                                                      const PhysicsMaterial& material = {}, Vec2 offset = {});
    // A hollow rectangle of `size` centred `offset` from the origin: four
    // walls `border` units thick (at least 1), standing outside the
    // rectangle so that its inside is exactly `size`. Edge boxes are static.
    static std::shared_ptr<PhysicsBody> createEdgeBox(Size size, const PhysicsMaterial& material = {},
                                                      float border = 1, Vec2 offset = {});

    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    // Dynamic bodies move under forces and collisions; static ones stay where
    // their node puts them. Default: dynamic (edge boxes: static).
    void setDynamic(bool dynamic);
    bool isDynamic() const { return dynamic_; }

    // Whether the world's gravity pulls this body. Default: on.
    void setGravityEnable(bool enable);
    bool isGravityEnabled() const { return gravity_; }

    // Units per second. Static bodies do not move, whatever they are told.
    void setVelocity(Vec2 velocity);
    Vec2 getVelocity() const;
    // Radians per second, counter-clockwise positive (the node turns the
    // other way in its clockwise degrees).
    void setAngularVelocity(float radiansPerSecond);
    float getAngularVelocity() const;

    // Defaults: category and collision all bits, contact test none.
    void setCategoryBitmask(uint32_t bits);
    uint32_t getCategoryBitmask() const { return category_; }
    void setCollisionBitmask(uint32_t bits);
    uint32_t getCollisionBitmask() const { return collision_; }
    void setContactTestBitmask(uint32_t bits);
    uint32_t getContactTestBitmask() const { return contactTest_; }
    // The mask rules above, for this body against another.
    bool collidesWith(const PhysicsBody& other) const;
    bool reportsContactWith(const PhysicsBody& other) const;

    const PhysicsMaterial& getMaterial() const { return material_; }

    // The node carrying the body, or null.
    Node* getNode() const override { return node_; }
    // The world the body is in (or is about to join), or null.
    PhysicsWorld* getWorld() const { return world_; }

private:
    friend class PhysicsWorld;

    struct Shape {
        bool circle = false;
        Vec2 center;                // circle centre
        float radius = 0;           // circle radius
        std::vector<Vec2> points;   // convex polygon, counter-clockwise, at most 8
    };

    PhysicsBody() = default;
    static std::shared_ptr<PhysicsBody> make(std::vector<Shape> shapes, const PhysicsMaterial& material);

    // Called by Node.
    void attachNode(Node* node) override;
    void detachNode() override;
    void nodeEntered() override;
    void nodeExited() override;

    // Changes that Box2D does not accept during its step wait for its end.
    enum Dirty : unsigned { kType = 1, kGravity = 2, kLinear = 4, kAngular = 8, kFilter = 16 };
    void change(unsigned what);
    void applyChanges(unsigned what);

    std::vector<Shape> shapes_;
    PhysicsMaterial material_;
    bool dynamic_ = true;
    bool gravity_ = true;
    Vec2 velocity_;          // applied at creation, or pending while dirty
    float angularVelocity_ = 0;
    uint32_t category_ = kAllBits;
    uint32_t collision_ = kAllBits;
    uint32_t contactTest_ = 0;

    Node* node_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    b2Body* b2body_ = nullptr;  // while in the world
    bool pendingAdd_ = false;   // waiting for the end of a step to join
    unsigned dirty_ = 0;
    // What was last synchronised, to notice code that moves the node.
    Vec2 lastLocal_;
    float lastRotation_ = 0;
    Vec2 lastWorld_;
    float lastAngle_ = 0;
};

}  // namespace engine
