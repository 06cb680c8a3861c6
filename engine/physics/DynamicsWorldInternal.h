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
};

}  // namespace engine::detail
