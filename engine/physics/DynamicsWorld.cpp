#include "engine/physics/DynamicsWorldInternal.h"

#include <LinearMath/btTransformUtil.h>

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>

namespace engine::detail {

namespace {

// Kept in each object's second user index (Bullet leaves its user indices to the application; -1
// until added here); the first holds an underway body's place on the list.
constexpr int BoundsCurrent = 1;  // static or kinematic, measured at its current pose and shape
constexpr int Underway = 2;       // on the list of kinematic bodies still derived at each step
constexpr int Parked = 4;         // asleep and kinematic, off the step's body list

int FlagsOf(const btCollisionObject& o) {
    return o.getUserIndex2();
}

bool SameBits(const btVector3& a, const btVector3& b) {
    for (int i = 0; i < 3; ++i) {
        if (std::bit_cast<uint32_t>(a[i]) != std::bit_cast<uint32_t>(b[i]))
            return false;
    }
    return true;
}

bool SameBits(const btTransform& a, const btTransform& b) {
    return SameBits(a.getOrigin(), b.getOrigin()) && SameBits(a.getBasis()[0], b.getBasis()[0]) &&
           SameBits(a.getBasis()[1], b.getBasis()[1]) && SameBits(a.getBasis()[2], b.getBasis()[2]);
}

bool HasNegativeZero(const btVector3& v) {
    for (int i = 0; i < 3; ++i) {
        if (v[i] == 0 && std::signbit(v[i]))
            return true;
    }
    return false;
}

// The broadphase's stage lists, linked as Bullet links them: new entries go first.
void Unlink(btDbvtProxy& proxy, btDbvtProxy*& root) {
    if (proxy.links[0]) {
        proxy.links[0]->links[1] = proxy.links[1];
    } else {
        root = proxy.links[1];
    }
    if (proxy.links[1])
        proxy.links[1]->links[0] = proxy.links[0];
}

void Link(btDbvtProxy& proxy, btDbvtProxy*& root) {
    proxy.links[0] = nullptr;
    proxy.links[1] = root;
    if (root)
        root->links[0] = &proxy;
    root = &proxy;
}

}  // namespace

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), _broadphase(*broadphase) {}

void DynamicsWorld::Moved(btCollisionObject& object) {
    if (!object.getBroadphaseHandle())
        return;  // not in this world: measured when added
    object.setUserIndex2(FlagsOf(object) & ~BoundsCurrent);
    btRigidBody* body = btRigidBody::upcast(&object);
    if (body && body->isKinematicObject())
        Queue(*body);
}

void DynamicsWorld::Added(btCollisionObject& object) {
    if (FlagsOf(object) < 0)
        object.setUserIndex2(0);  // first time in a world
    Moved(object);  // a proxy made afresh, without the contact margin: measured at the next step
}

void DynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    Added(*body);
}

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    Added(*object);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    Dequeue(*body);
    if (FlagsOf(*body) >= 0 && (FlagsOf(*body) & Parked)) {
        body->setUserIndex2(FlagsOf(*body) & ~Parked);
        --_parked;
    }
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    Dequeue(*object);
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void DynamicsWorld::ParkSleepingKinematicBodies() {
    int kept = 0;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isKinematicObject() && body->getActivationState() == ISLAND_SLEEPING) {
            body->setUserIndex2(FlagsOf(*body) | Parked);
            ++_parked;
        } else {
            m_nonStaticRigidBodies[kept++] = body;
        }
    }
    m_nonStaticRigidBodies.resize(kept);
#ifndef NDEBUG
    // Debug builds check that no wake went around Wake: a parked body is asleep.
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        const btCollisionObject& object = *m_collisionObjects[i];
        assert(FlagsOf(object) < 0 || !(FlagsOf(object) & Parked) ||
               object.getActivationState() == ISLAND_SLEEPING);
    }
#endif
}

void DynamicsWorld::Wake(btRigidBody& body) {
    if (FlagsOf(body) >= 0 && (FlagsOf(body) & Parked)) {
        body.setUserIndex2(FlagsOf(body) & ~Parked);
        --_parked;
        m_nonStaticRigidBodies.push_back(&body);
        Queue(body);  // the step length may have changed while it slept
    }
    body.activate(true);
}

void DynamicsWorld::Queue(btRigidBody& body) {
    if (FlagsOf(body) & Underway)
        return;
    body.setUserIndex2(FlagsOf(body) | Underway);
    body.setUserIndex(static_cast<int>(_underway.size()));
    _underway.push_back(&body);
}

void DynamicsWorld::Dequeue(btCollisionObject& object) {
    if (FlagsOf(object) < 0 || (FlagsOf(object) & Underway) == 0)
        return;
    object.setUserIndex2(FlagsOf(object) & ~Underway);
    // The last entry takes its place: a world unloaded right after loading drops them all at once.
    const auto at = static_cast<size_t>(object.getUserIndex());
    _underway[at] = _underway.back();
    _underway[at]->setUserIndex(static_cast<int>(at));
    _underway.pop_back();
}

void DynamicsWorld::updateAabbs() {
    // Bullet's pass, object by object in its order, so that the stage lists come out the same.
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !object->isActive())
            continue;
        auto* proxy = static_cast<btDbvtProxy*>(object->getBroadphaseHandle());
        if ((FlagsOf(*object) & BoundsCurrent) && object->isStaticOrKinematicObject() &&
            proxy->stage != btDbvtBroadphase::STAGECOUNT) {
#ifndef NDEBUG
            // Debug builds measure anyway: the bounds are those held, and inside the tree's leaf.
            btVector3 min, max;
            object->getCollisionShape()->getAabb(object->getWorldTransform(), min, max);
            const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold,
                                   gContactBreakingThreshold);
            min -= margin;
            max += margin;
            assert(SameBits(min, proxy->m_aabbMin) && SameBits(max, proxy->m_aabbMax));
            assert(proxy->leaf->volume.Contain(btDbvtVolume::FromMM(min, max)));
#endif
            // All that setting the bounds it already holds does to a proxy of the dynamic tree.
            ++_broadphase.m_updates_call;
            Unlink(*proxy, _broadphase.m_stageRoots[proxy->stage]);
            proxy->stage = _broadphase.m_stageCurrent;
            Link(*proxy, _broadphase.m_stageRoots[_broadphase.m_stageCurrent]);
            continue;
        }
        updateSingleAabb(object);
        // Marked only where the next update would keep the tree as it is: bounds held inside the
        // leaf (not so for unbounded ones), and not an object taken out for bounds that overflowed.
        if (object->isStaticOrKinematicObject() && object->getActivationState() != DISABLE_SIMULATION &&
            proxy->leaf->volume.Contain(btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax))) {
            object->setUserIndex2(FlagsOf(*object) | BoundsCurrent);
        }
    }
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    if (timeStep != _derivedStep) {
        // Velocities derived with another step length: every kinematic body derives them afresh.
        _derivedStep = timeStep;
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
            if (body && body->isKinematicObject())
                Queue(*body);
        }
    }
#ifndef NDEBUG
    // Debug builds derive the velocities of every awake body left out: they are those it holds.
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        const btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
        if (!body || !body->isKinematicObject() || body->getActivationState() == ISLAND_SLEEPING ||
            (FlagsOf(*body) & Underway))
            continue;
        const btTransform& from = body->getInterpolationWorldTransform();
        btVector3 linear, angular;
        btTransformUtil::calculateVelocity(from, body->getWorldTransform(), timeStep, linear, angular);
        assert(SameBits(from, body->getWorldTransform()));
        assert(SameBits(linear, body->getLinearVelocity()) && SameBits(angular, body->getAngularVelocity()));
        assert(SameBits(linear, body->getInterpolationLinearVelocity()) &&
               SameBits(angular, body->getInterpolationAngularVelocity()));
    }
#endif
    size_t kept = 0;
    for (btRigidBody* body : _underway) {
        bool done = !body->isKinematicObject();
        if (!done && body->getActivationState() != ISLAND_SLEEPING) {
            // Derived from the pose it already stands at, the velocities come out the same next time.
            const bool still = SameBits(body->getInterpolationWorldTransform(), body->getWorldTransform());
            body->saveKinematicState(timeStep);
            done = still && !HasNegativeZero(body->getLinearVelocity()) &&
                   !HasNegativeZero(body->getAngularVelocity());
        }
        if (done) {
            body->setUserIndex2(FlagsOf(*body) & ~Underway);
        } else {
            body->setUserIndex(static_cast<int>(kept));
            _underway[kept++] = body;
        }
    }
    _underway.resize(kept);
}

}  // namespace engine::detail
