#pragma once
// Private to engine/physics: Bullet's dynamics world with still kinematic bodies parked.
//
// Bullet walks its list of non-static bodies several times a step (activation, gravity, forces,
// integration, motion states), and a kinematic body counts as non-static. A kinematic body that
// sleeps does nothing in any of those passes, so in a world of still screws and fixed boards the
// walks are all the step costs. Such a body is parked: taken off that list while it sleeps (the
// others keep their order) and put back the moment it is woken. It stays in the collision world
// and its broadphase, so contacts, pairs and queries see it as before.
//
// Only the engine wakes a kinematic body (Bullet's islands never do), and every engine wake goes
// through Wake here, so a parked body never misses a step in which it is awake.

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    /// Takes every sleeping kinematic body off the step's body list. After each step.
    void ParkSleepingKinematicBodies();
    /// Puts a parked `body` back on the step's body list, then wakes it.
    void Wake(btRigidBody& body);
    /// A parked body leaves the world unparked.
    void removeRigidBody(btRigidBody* body) override;

    /// The non-static bodies: those on the step's list and the parked ones.
    int NonStaticBodyCount() const { return m_nonStaticRigidBodies.size() + _parked; }

private:
    int _parked = 0;
};

}  // namespace engine::detail
