#include "engine/physics/DynamicsWorldInternal.h"

#include <cassert>

namespace engine::detail {

namespace {

// Bullet leaves the third user index of its objects to the application: here it marks a parked
// body, so that a wake knows without a search.
constexpr int ParkedMark = 1;

bool IsParked(const btRigidBody& body) {
    return body.getUserIndex3() == ParkedMark;
}

}  // namespace

void DynamicsWorld::ParkSleepingKinematicBodies() {
    int kept = 0;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isKinematicObject() && body->getActivationState() == ISLAND_SLEEPING) {
            body->setUserIndex3(ParkedMark);
            ++_parked;
        } else {
            m_nonStaticRigidBodies[kept++] = body;
        }
    }
    m_nonStaticRigidBodies.resize(kept);
#ifndef NDEBUG
    // Debug builds check that no wake went around Wake: a parked body is asleep.
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        const btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
        assert(!body || !IsParked(*body) || body->getActivationState() == ISLAND_SLEEPING);
    }
#endif
}

void DynamicsWorld::Wake(btRigidBody& body) {
    if (IsParked(body)) {
        body.setUserIndex3(0);
        --_parked;
        m_nonStaticRigidBodies.push_back(&body);
    }
    body.activate(true);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    if (IsParked(*body)) {
        body->setUserIndex3(0);
        --_parked;
    }
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

}  // namespace engine::detail
