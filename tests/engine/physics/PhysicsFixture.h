#pragma once
// A headless engine whose running scene has a physics world, and helpers to
// put bodies in it.

#include <gtest/gtest.h>

#include "Headless.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace testsupport {

class PhysicsTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        world = &engine::PhysicsWorld::attachTo(*scene);
    }

    // A node at `position` on `parent` (the scene by default) carrying `body`.
    engine::NodePtr put(std::shared_ptr<engine::PhysicsBody> body, engine::Vec2 position,
                        engine::Node* parent = nullptr, int tag = engine::Node::INVALID_TAG) {
        auto node = engine::Node::create();
        node->setPosition(position);
        node->setTag(tag);
        node->setPhysicsBody(std::move(body));
        (parent ? parent : scene.get())->addChild(node);
        return node;
    }

    // A static floor whose top lies at `top`, 400 wide and `thickness` deep.
    engine::NodePtr floorAt(float top, float x = 360, float thickness = 20, float restitution = 0) {
        auto body = engine::PhysicsBody::createBox({400, thickness}, {.restitution = restitution});
        body->setDynamic(false);
        return put(body, {x, top - thickness / 2});
    }

    static std::shared_ptr<engine::PhysicsBody> ball(float radius = 25, float restitution = 0) {
        return engine::PhysicsBody::createCircle(radius, {.density = 1, .restitution = restitution, .friction = 0.2f});
    }

    engine::PhysicsWorld* world = nullptr;
};

}  // namespace testsupport
