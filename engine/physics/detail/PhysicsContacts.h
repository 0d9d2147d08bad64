#pragma once
// Box2D's contact filter and listener for one PhysicsWorld: they apply the
// bodies' masks, ask the world's contact-begin listener, and keep a refused
// contact from colliding until its shapes separate.

#include <box2d/b2_world_callbacks.h>

#include <unordered_set>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

class PhysicsWorld::Contacts : public b2ContactFilter, public b2ContactListener {
public:
    explicit Contacts(PhysicsWorld& world) : world_(world) {}

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

private:
    PhysicsWorld& world_;
    // Box2D re-enables every contact at each update, so a refusal is kept
    // here for the contact's lifetime and applied again before each solve.
    std::unordered_set<b2Contact*> refused_;
};

}  // namespace engine
