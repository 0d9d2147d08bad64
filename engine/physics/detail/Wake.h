#pragma once

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>

namespace engine::physics_detail {

// Wakes a body and whatever touches it: Box2D wakes nothing when a body is
// teleported or its filter changes, and a sleeping neighbour would hang in
// the air.
inline void wakeWithTouching(b2Body* b) {
    b->SetAwake(true);
    for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

}  // namespace engine::physics_detail
