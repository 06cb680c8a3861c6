#pragma once
// Private to engine/physics: Bullet's dynamics world with two of its per-step passes narrowed to the
// objects that changed, leaving Bullet in exactly the state its own passes would (same bits, same
// broadphase lists and trees, so every later contact and pair comes in the same order).
// - Bounds: each step re-measures every awake object. A kinematic body or a static object whose pose
//   and shape did not change since it was last measured would be given the same bounds, which only
//   moves its broadphase proxy onto the current stage list: that move alone is done for it.
// - Kinematic state: each step derives every awake kinematic body's velocities from its last two
//   poses. Once a body has stood still for a whole step, the next derivation would repeat the last
//   one, so it is left out until the body moves again or the step length changes. A body whose
//   derived velocity holds a negative zero keeps being derived: the solver turns that zero positive.
// Whoever changes an object's pose or shape outside a step says so (Moved); adding an object to the
// world says so by itself.
// - Body list: Bullet walks its non-static bodies several times a step (activation, gravity, forces,
//   integration, motion states), and a kinematic body counts as one. Asleep, it does nothing in
//   any of those passes, so it is parked: taken off that list after the step in which it fell
//   asleep (the others keep their order) and put back when woken. Only the engine wakes a kinematic
//   body (Bullet's islands never do), and every engine wake goes through Wake here.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::detail {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* config);

    /// The object's pose or shape changed since the last step: measured and derived afresh.
    void Moved(btCollisionObject& object);
    /// Takes every sleeping kinematic body off the step's body list. After each step.
    void ParkSleepingKinematicBodies();
    /// Puts a parked `body` back on the step's body list, then wakes it.
    void Wake(btRigidBody& body);
    /// The non-static bodies: those on the step's list and the parked ones.
    int NonStaticBodyCount() const { return m_nonStaticRigidBodies.size() + _parked; }

    using btDiscreteDynamicsWorld::addRigidBody;
    void addRigidBody(btRigidBody* body) override;
    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void updateAabbs() override;

protected:
    void saveKinematicState(btScalar timeStep) override;

private:
    void Added(btCollisionObject& object);
    void Queue(btRigidBody& body);
    void Dequeue(btCollisionObject& object);

    btDbvtBroadphase& _broadphase;
    // Kinematic bodies whose velocities must still be derived at each step, in no order that matters:
    // each body's derivation is its own.
    std::vector<btRigidBody*> _underway;
    btScalar _derivedStep = 0;  // the step length the bodies off `_underway` were derived with
    int _parked = 0;            // sleeping kinematic bodies off the step's body list
};

}  // namespace engine::detail
