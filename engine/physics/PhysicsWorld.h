#pragma once
// A 2D physics world over Box2D, one per scene. The bodies of the scene's
// nodes live in it (see PhysicsBody). Space is the scene's: design units,
// y up.
//
// Stepping: by default the director steps the world once per frame, before
// the per-frame updates (auto-stepping). A game that wants to choose when
// and by how much turns auto-stepping off and calls step() itself.
//
// Contacts: the contact-begin listener runs inside the step, when two shapes
// whose bodies report contacts to each other (their contact-test masks)
// start touching. It may remove nodes, give nodes bodies, change bodies or
// replace the listener: whatever Box2D cannot take during its step is done
// right after it. A body removed during the step takes no further part in
// it: it collides no more and is reported no more.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Scene.h"

class b2World;
class b2Body;

namespace engine {

class Node;
class PhysicsBody;

// Two bodies that have begun to touch. A node is null when its body has
// none. Valid during the listener call only.
struct PhysicsContact {
    PhysicsBody* bodyA = nullptr;
    PhysicsBody* bodyB = nullptr;
    Node* nodeA = nullptr;
    Node* nodeB = nullptr;
};

class PhysicsWorld : public ScenePhysics, public std::enable_shared_from_this<PhysicsWorld> {
public:
    static constexpr Vec2 kDefaultGravity{0, -980};

    // Gives `scene` a new world (replacing any it had) and answers it; the
    // scene owns it. Attach it before nodes with bodies enter the scene.
    static PhysicsWorld& attachTo(Scene& scene, Vec2 gravity = kDefaultGravity);
    // The world of `scene`, or null when it has none.
    static PhysicsWorld* of(const Scene& scene);

    explicit PhysicsWorld(Vec2 gravity = kDefaultGravity);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Units per second squared.
    void setGravity(Vec2 gravity);
    Vec2 getGravity() const { return gravity_; }

    // Whether the director steps the world each frame. Default: on.
    void setAutoStep(bool on) { autoStep_ = on; }
    bool isAutoStep() const { return autoStep_; }

    // Advances the world by `dt` seconds: nodes moved by code move their
    // bodies, Box2D steps (contacts are reported), then changes made during
    // the step are applied and the nodes follow their bodies. Not allowed
    // from inside the contact listener (ignored there, with an error line).
    void step(float dt);
    bool isStepping() const { return stepping_; }

    // Answers whether the contact counts: true lets the two bodies collide,
    // false lets them pass through each other for as long as this contact
    // lasts (until they separate). Without a listener every reported
    // contact counts.
    using ContactBeginListener = std::function<bool(const PhysicsContact&)>;
    void setContactBeginListener(ContactBeginListener listener) { contactBegin_ = std::move(listener); }

    // Bodies in the world, those waiting to join included.
    size_t getBodyCount() const { return bodies_.size() + pendingAdd_.size(); }

    // Called by the director once per frame.
    void autoStep(float dt) override;

private:
    friend class PhysicsBody;
    class Contacts;

    // Called by PhysicsBody.
    void addBody(PhysicsBody& body);
    void removeBody(PhysicsBody& body);
    // Takes the body out of this world, keeping its motion; answers its
    // Box2D body, which is then the caller's to destroy, if it had one.
    b2Body* release(PhysicsBody& body);

    void create(PhysicsBody& body);
    void pullFromNodes();
    void pushToNodes();
    void applyPending();

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Contacts> contacts_;
    Vec2 gravity_;
    bool autoStep_ = true;
    bool stepping_ = false;
    ContactBeginListener contactBegin_;
    std::vector<PhysicsBody*> bodies_;      // in the Box2D world
    std::vector<PhysicsBody*> pendingAdd_;  // to join after the step
    std::vector<b2Body*> pendingDestroy_;   // left during the step
};

}  // namespace engine
