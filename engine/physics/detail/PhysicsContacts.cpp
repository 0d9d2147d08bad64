#include "engine/physics/detail/PhysicsContacts.h"

#include <box2d/box2d.h>

#include "engine/core/Node.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

namespace {

// Null once the body has left the world during the current step.
PhysicsBody* bodyOf(b2Fixture* f) { return reinterpret_cast<PhysicsBody*>(f->GetBody()->GetUserData().pointer); }

std::shared_ptr<Node> lockNode(PhysicsBody* body) {
    Node* n = body->getNode();
    return n ? n->weak_from_this().lock() : nullptr;
}

}  // namespace

bool PhysicsWorld::Contacts::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    PhysicsBody* a = bodyOf(fa);
    PhysicsBody* b = bodyOf(fb);
    // Bodies that only report each other still need Box2D's contact to be
    // told when they touch; PreSolve keeps them from colliding.
    return a && b && (a->collidesWith(*b) || a->reportsContactWith(*b));
}

void PhysicsWorld::Contacts::BeginContact(b2Contact* contact) {
    PhysicsBody* a = bodyOf(contact->GetFixtureA());
    PhysicsBody* b = bodyOf(contact->GetFixtureB());
    if (!a || !b || !a->reportsContactWith(*b)) return;
    auto listener = world_.contactBegin_;  // it may replace itself
    if (!listener) return;
    // The listener may remove either node or take its body away: both stay
    // alive until it has returned.
    auto keepA = a->shared_from_this();
    auto keepB = b->shared_from_this();
    auto nodeA = lockNode(a);
    auto nodeB = lockNode(b);
    PhysicsContact c{a, b, nodeA.get(), nodeB.get()};
    if (!listener(c)) refused_.insert(contact);
}

void PhysicsWorld::Contacts::EndContact(b2Contact* contact) { refused_.erase(contact); }

void PhysicsWorld::Contacts::PreSolve(b2Contact* contact, const b2Manifold*) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    PhysicsBody* a = bodyOf(fa);
    PhysicsBody* b = bodyOf(fb);
    if (!a || !b || !a->collidesWith(*b) || refused_.contains(contact)) {
        contact->SetEnabled(false);
        return;
    }
    // Products rather than Box2D's mixing (the larger restitution wins
    // there), so that each material's own value shows: a ball of 0.4 does
    // not bounce like one of 0.8 off a fully elastic wall.
    contact->SetRestitution(fa->GetRestitution() * fb->GetRestitution());
    contact->SetFriction(fa->GetFriction() * fb->GetFriction());
}

}  // namespace engine
