#pragma once
// Private to engine/physics: the Bullet side of PhysicsWorld. Two Bullet worlds are kept:
// - the dynamics world (DynamicsWorld): one rigid body per RigidBody (a compound of its non-trigger
//   shapes) and one static object per non-trigger shape without a body; every change of a pose or a
//   shape there outside a step is told to it (Moved);
// - the query world: one object per enabled hit shape (triggers too), placed where its transform
//   is. Overlap tests, rays and trigger contacts run there, so each result names one hit shape.
// Entries are owned here; components keep a pointer to their entry while registered. Each entry
// watches its transform, so a sync re-places only entries told moved; the setters of shapes' and
// bodies' settings tell their entries the same way (a body's are applied before the next step).

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/DynamicsWorldInternal.h"
#include "engine/physics/HitShape.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace engine::detail {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

class PhysicsWorldImpl;
struct BodyEntry;

/// What the world's transform watch is told about: a body's or a shape's entry. `Stale` says it is
/// on the world's moved list, to be re-placed before the next step or query.
struct PlacedEntry {
    Transform* Place = nullptr;  // the component's transform (fixed for a component's life)
    uint64_t Id = 0;             // registration order; sorts results, events and re-placements
    bool IsBody = false;
    bool Stale = false;
};

struct ShapeEntry : PlacedEntry {
    PhysicsWorldImpl* World = nullptr;
    HitShape* Shape = nullptr;
    // What the Bullet shape was built from, to see changes.
    HitShapeGeometry Geometry;
    Vector3 Center;
    Vector3 Scale;
    bool Trigger = false;
    bool ListedTrigger = false;  // on the world's trigger list
    btTransform Pose;            // world pose of the shape's centre (no scale)
    std::unique_ptr<btCollisionShape> Collision;
    std::unique_ptr<btCollisionObject> Query;   // in the query world
    std::unique_ptr<btCollisionObject> Static;  // in the dynamics world: no body and not a trigger
    BodyEntry* Body = nullptr;
};

struct BodyEntry : PlacedEntry {
    PhysicsWorldImpl* World = nullptr;
    RigidBody* Body = nullptr;
    std::unique_ptr<btCompoundShape> Compound;
    std::unique_ptr<btRigidBody> Rigid;
    std::vector<ShapeEntry*> Shapes;  // attached shapes, in registration order
    // Settings as applied to Bullet.
    bool Kinematic = false;
    float Mass = -1, Drag = -1, AngularDrag = -1, SleepThreshold = 0;
    bool UseGravity = true;
    btVector3 AppliedGravity{0, 0, 0};
    bool ListedDynamic = false;    // on the world's dynamic-body list
    bool SettingsChanged = false;  // on the world's changed-settings list
    // The engine pose last pushed to or written from the simulation.
    Vector3 SyncedPosition;
    Quaternion SyncedRotation;
    int Depth = 0;  // parents above the body's transform, for the write-back order
};

struct JointEntry {
    engine::Joint* Joint = nullptr;
    std::unique_ptr<btTypedConstraint> Constraint;
    bool Dirty = true;
};

class PhysicsWorldImpl final : public TransformWatcher {
public:
    PhysicsWorldImpl();
    ~PhysicsWorldImpl();

    /// Puts the moved entry on its moved list; re-placed at the next sync.
    void OnTransformMoved(void* record) override;

    void AddShape(HitShape& shape);
    void RemoveShape(HitShape& shape);
    void ForgetShape(const HitShape& shape);
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void ForgetBody(const RigidBody& body);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void MarkJointDirty(Joint& joint);
    /// Puts a shape whose settings changed on the moved list: re-read at the next sync.
    void MarkShapeChanged(ShapeEntry& s) { MarkStale(s); }
    /// Applies a body's changed settings (kinematic flag, mass, gravity, drag, sleep) now.
    void SyncBodySettings(BodyEntry& b) { ApplyBodySettings(b, false); }
    /// Puts the body on the changed-settings list, applied before the next step.
    void MarkSettingsChanged(BodyEntry& b);
    /// Wakes a body in the simulation; every wake goes through here, so that a world at rest
    /// knows it must step again.
    void Wake(btRigidBody& body);

    void Step(float deltaTime);
    /// Brings Bullet up to date with the scene: attachments, the poses of moved entries and the
    /// settings of shapes marked changed; before a step also body settings and joints.
    void SyncFromScene(bool beforeStep = false);

    /// Fills `hits` (cleared, capacity kept); the pair walk reuses scratch storage of the world.
    void OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, uint32_t layerMask,
                    bool hitTriggers, std::vector<Ref<HitShape>>& hits);
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                      bool hitTriggers);
    std::optional<RaycastHit> ShapeCast(const HitShape& shape, Vector3 direction, float maxDistance,
                                        uint32_t layerMask);

    void SetIgnored(const HitShape& a, const HitShape& b, bool ignore);
    bool IsIgnored(const HitShape* a, const HitShape* b) const;

    /// Whether a query may report this shape: live, enabled, on a layer of the mask.
    static bool Queryable(const ShapeEntry& s, uint32_t layerMask, bool hitTriggers);

    btVector3 Gravity{0, -9.81f, 0};

    std::map<uint64_t, std::unique_ptr<ShapeEntry>> Shapes;
    std::map<uint64_t, std::unique_ptr<BodyEntry>> Bodies;

    /// Entries of components that left the world without being destroyed (a pooled object
    /// deactivated), kept with their map nodes and Bullet objects for the component's return.
    struct SpareBody {
        std::map<uint64_t, std::unique_ptr<BodyEntry>>::node_type Entry;
        std::unordered_map<const Transform*, BodyEntry*>::node_type Place;
    };

private:
    void ResolveAttachments();
    void ApplyChangedBodySettings();
    void PlaceMovedBodies();
    void PlaceMovedShapes();
    void MarkStale(PlacedEntry& e);
    void Watch(PlacedEntry& e);
    void Unwatch(PlacedEntry& e);
    void SyncBody(BodyEntry& b);
    void SyncShape(ShapeEntry& s);
    void ListTrigger(ShapeEntry& s, bool listed);
    void ListDynamic(BodyEntry& b, bool listed);
    void BuildCollision(ShapeEntry& s);
    void UpdateMembership(ShapeEntry& s);
    void RebuildCompound(BodyEntry& b);
    void ApplyBodySettings(BodyEntry& b, bool force);
    void ApplyBodySettingsNow(BodyEntry& b, bool force);
    void ReaddBody(BodyEntry& b);
    void BuildJoint(JointEntry& j);
    void DropJointConstraint(JointEntry& j);
    btTransform ChildTransform(const BodyEntry& b, const ShapeEntry& s) const;
    BodyEntry* FindBody(const Transform& t) const;
    /// Whether Bullet's step would change nothing: every object asleep and the broadphase settled.
    bool AtRest() const;
    /// Whether every body is asleep after a step that ran; `wroteBack`: a dynamic body was awake.
    bool BodiesAsleepAfterStep(bool wroteBack) const;
    void WriteBack();
    void UpdateTriggers();
    void Dispatch(uint64_t a, uint64_t b, bool enter);

    btDefaultCollisionConfiguration _config;
    btCollisionDispatcher _dispatcher{&_config};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    DynamicsWorld _dynamics{&_dispatcher, &_broadphase, &_solver, &_config};

    btCollisionDispatcher _queryDispatcher{&_config};
    btDbvtBroadphase _queryBroadphase;
    btCollisionWorld _queries{&_queryDispatcher, &_queryBroadphase, &_config};
    std::unique_ptr<btOverlapFilterCallback> _noPairs;

    // Entries whose transform was told moved (or whose settings changed) since they were last
    // placed; re-placed in id order. Kept buffers: a steady frame allocates nothing.
    std::vector<ShapeEntry*> _movedShapes;
    std::vector<BodyEntry*> _movedBodies;
    std::vector<BodyEntry*> _changedBodies;  // told by their setters, applied before the next step
    // The only entries the step's later passes need, in id order.
    std::vector<ShapeEntry*> _triggers;
    std::vector<BodyEntry*> _dynamicBodies;
    std::vector<BodyEntry*> _writeOrder;  // awake dynamic bodies, parents first, at the last write-back
    // The gravity the bodies' settings were last compared with, and whether a body has been given
    // another one since (a change and back between two steps).
    btVector3 _comparedGravity{0, -9.81f, 0};
    bool _gravityMixed = false;
    std::unordered_map<const Transform*, BodyEntry*> _bodyByTransform;
    std::vector<std::map<uint64_t, std::unique_ptr<ShapeEntry>>::node_type> _spareShapes;
    std::vector<SpareBody> _spareBodies;
    std::vector<ShapeEntry*> _detachScratch;
    std::vector<std::unique_ptr<JointEntry>> _joints;
    // Shape pairs that do not collide, each ordered by address; sorted, so a vector that keeps its
    // capacity across scenes serves the lookups.
    std::vector<std::pair<const HitShape*, const HitShape*>> _ignored;
    // Trigger pairs touching after the last step, sorted; the others are kept buffers of each step,
    // so a step with steady contacts allocates nothing.
    std::vector<std::pair<uint64_t, uint64_t>> _touching, _touchingNow, _exits, _enters;
    std::vector<const ShapeEntry*>
        _overlapScratch;  // the shapes an overlap query found; kept for its capacity
    uint64_t _nextId = 1;
    bool _attachmentsDirty = false;
    bool _restedLastStep = false;  // the last step began with the world at rest
    // Every body asleep at the end of the last step, and none woken, added or given settings since.
    bool _bodiesAsleep = false;
};

}  // namespace engine::detail
