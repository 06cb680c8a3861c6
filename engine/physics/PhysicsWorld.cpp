#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorldInternal.h"

namespace engine {

// --- PhysicsWorld: the service face --------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<detail::PhysicsWorldImpl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Current() {
    return Runtime::Current().Service<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::TryCurrent() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->TryService<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::Tick(FramePhase phase, float deltaTime) {
    if (phase == FramePhase::PhysicsStep)
        Step(deltaTime);
}

void PhysicsWorld::Step(float deltaTime) {
    _impl->Step(deltaTime);
}

void PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, uint32_t layerMask,
                              bool hitTriggers, std::vector<Ref<HitShape>>& hits) {
    _impl->OverlapBox(center, halfExtents, orientation, layerMask, hitTriggers, hits);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                                bool hitTriggers) {
    return _impl->Raycast(ray, maxDistance, layerMask, hitTriggers);
}

Vector3 PhysicsWorld::Gravity() const {
    return detail::FromBt(_impl->Gravity);
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    _impl->Gravity = detail::ToBt(gravity);
}

int PhysicsWorld::ShapeCount() const {
    return static_cast<int>(_impl->Shapes.size());
}
int PhysicsWorld::BodyCount() const {
    return static_cast<int>(_impl->Bodies.size());
}

}  // namespace engine

namespace engine::detail {

PhysicsWorldImpl& ImplOf(PhysicsWorld& world) {
    return *world._impl;
}

namespace {

// Bullet calls these for every pair of child shapes of compounds; they carry the per-pair ignore.
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    auto* ea = static_cast<const ShapeEntry*>(a->getUserPointer());
    auto* eb = static_cast<const ShapeEntry*>(b->getUserPointer());
    if (!ea || !eb)
        return true;
    return !ea->World->IsIgnored(ea->Shape, eb->Shape);
}

struct NoPairs : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy*, btBroadphaseProxy*) const override { return false; }
};

ShapeEntry* EntryOf(const btCollisionObject* object) {
    return static_cast<ShapeEntry*>(object->getUserPointer());
}

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

bool SameBits(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool SameBits(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

/// Whether two convex shapes touch or overlap. Only GJK on the shapes' cores: the margins are
/// added to the core distance, and no penetration depth is computed.
bool Overlaps(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
              const btTransform& poseB) {
    auto& ca = static_cast<const btConvexShape&>(a);
    auto& cb = static_cast<const btConvexShape&>(b);
    btGjkEpaSolver2::sResults result;
    if (!btGjkEpaSolver2::Distance(&ca, poseA, &cb, poseB, btVector3(1, 0, 0), result)) {
        return result.status == btGjkEpaSolver2::sResults::Penetrating;
    }
    return result.distance <= ca.getMargin() + cb.getMargin();
}

/// Calls `visit` with each query-world entry whose box meets the box of `shape` at `pose`.
template <class Visit>
void ForEachNear(btBroadphaseInterface& broadphase, const btCollisionShape& shape, const btTransform& pose,
                 Visit&& visit) {
    struct Callback : btBroadphaseAabbCallback {
        explicit Callback(Visit& v) : VisitEntry(v) {}
        bool process(const btBroadphaseProxy* proxy) override {
            if (auto* s = static_cast<ShapeEntry*>(
                    static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer())) {
                VisitEntry(*s);
            }
            return true;
        }
        Visit& VisitEntry;
    } callback(visit);
    btVector3 min, max;
    shape.getAabb(pose, min, max);
    broadphase.aabbTest(min, max, callback);
}

bool SameGeometry(const HitShapeGeometry& a, const HitShapeGeometry& b) {
    return a.Kind == b.Kind && SameBits(a.Size, b.Size) && a.Radius == b.Radius && a.Height == b.Height &&
           a.Direction == b.Direction;
}

btTransform PoseOf(Vector3 position, Quaternion rotation) {
    btQuaternion q = ToBt(rotation);
    if (q.length2() < 1e-12f)
        q = btQuaternion::getIdentity();
    return btTransform(q.normalized(), ToBt(position));
}

std::unique_ptr<btCollisionShape> MakeShape(const HitShapeGeometry& g, Vector3 scale) {
    constexpr float minSize = 1e-4f;
    switch (g.Kind) {
        case HitShapeGeometry::Type::Box: {
            Vector3 half = Abs(Vector3::Scale(g.Size, scale)) * 0.5f;
            half = {std::max(half.x, minSize), std::max(half.y, minSize), std::max(half.z, minSize)};
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // The margin lies inside the half extents; keep it small against thin boxes.
            box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
            return box;
        }
        case HitShapeGeometry::Type::Sphere: {
            const float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
            return std::make_unique<btSphereShape>(std::max(g.Radius * s, minSize));
        }
        case HitShapeGeometry::Type::Capsule: {
            const int axis = std::clamp(g.Direction, 0, 2);
            const float sAxis[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
            const float sRadius = std::max(sAxis[(axis + 1) % 3], sAxis[(axis + 2) % 3]);
            const float radius = std::max(g.Radius * sRadius, minSize);
            const float cylinder = std::max(g.Height * sAxis[axis] - 2.0f * radius, 0.0f);
            if (axis == 0)
                return std::make_unique<btCapsuleShapeX>(radius, cylinder);
            if (axis == 2)
                return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            return std::make_unique<btCapsuleShape>(radius, cylinder);
        }
        case HitShapeGeometry::Type::Cylinder: {
            const int axis = std::clamp(g.Direction, 0, 2);
            const float sAxis[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
            const float radius =
                std::max(g.Radius * std::max(sAxis[(axis + 1) % 3], sAxis[(axis + 2) % 3]), minSize);
            const float half = std::max(g.Height * sAxis[axis] * 0.5f, minSize);
            std::unique_ptr<btCylinderShape> cylinder;
            if (axis == 0) {
                cylinder = std::make_unique<btCylinderShapeX>(btVector3(half, radius, radius));
            } else if (axis == 2) {
                cylinder = std::make_unique<btCylinderShapeZ>(btVector3(radius, radius, half));
            } else {
                cylinder = std::make_unique<btCylinderShape>(btVector3(radius, half, radius));
            }
            // As for boxes, the margin lies inside the extents; keep it small against thin ones.
            cylinder->setMargin(std::min(0.04f, 0.5f * std::min(radius, half)));
            return cylinder;
        }
    }
    return nullptr;
}

/// Bullet's damping factor that matches a drag of `drag` per second at the fixed step.
float DampingFor(float drag) {
    if (!(drag > 0))
        return 0;
    const float dt = Runtime::FixedDeltaTime;
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + dt * drag), 1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

PhysicsWorldImpl::PhysicsWorldImpl() : _noPairs(std::make_unique<NoPairs>()) {
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    _dynamics.setGravity(Gravity);
    // Each step measures the bounds of awake objects only (static ones never sleep, but measure
    // cheaply while they stand still: DynamicsWorld); sleeping bodies stand until a move wakes them.
    _dynamics.setForceUpdateAllAabbs(false);
    // The query world keeps no pairs, and looks for none when a shape moves: the walk of its trees
    // would find only pairs the filter drops. It is never stepped, so the deferred search never runs.
    _queries.getPairCache()->setOverlapFilterCallback(_noPairs.get());
    _queryBroadphase.m_deferedcollide = true;
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    for (auto& j : _joints)
        DropJointConstraint(*j);
    for (auto& [id, b] : Bodies) {
        _dynamics.removeRigidBody(b->Rigid.get());
        b->Body->_entry = nullptr;
        Unwatch(*b);
    }
    for (auto& [id, s] : Shapes) {
        if (s->Static)
            _dynamics.removeCollisionObject(s->Static.get());
        _queries.removeCollisionObject(s->Query.get());
        s->Shape->_entry = nullptr;
        Unwatch(*s);
    }
    for (auto& j : _joints)
        j->Joint->_entry = nullptr;
}

// --- Registration --------------------------------------------------------------------------------

void PhysicsWorldImpl::AddShape(HitShape& shape) {
    if (shape._entry)
        return;
    const uint64_t id = _nextId++;
    auto spare = std::find_if(_spareShapes.begin(), _spareShapes.end(),
                              [&](const auto& node) { return node.mapped()->Shape == &shape; });
    ShapeEntry* entry = nullptr;
    if (spare != _spareShapes.end()) {
        // Back from a deactivation: its entry, node and Bullet objects, without heap allocation.
        auto node = std::move(*spare);
        *spare = std::move(_spareShapes.back());
        _spareShapes.pop_back();
        node.key() = id;
        entry = node.mapped().get();
        Shapes.insert(std::move(node));
    } else {
        auto made = std::make_unique<ShapeEntry>();
        entry = made.get();
        Shapes.emplace(id, std::move(made));
    }
    ShapeEntry& s = *entry;
    s.World = this;
    s.Shape = &shape;
    s.Id = id;
    s.Body = nullptr;
    s.Stale = false;
    shape._entry = &s;

    Transform& t = shape.GetTransform();
    s.Place = &t;
    Watch(s);
    const HitShapeGeometry geometry = shape.Geometry();
    const Vector3 scale = Abs(t.LossyScale());
    // A returning shape of the same size keeps its Bullet shape.
    const bool keepCollision =
        s.Collision && s.Query && SameGeometry(geometry, s.Geometry) && SameBits(scale, s.Scale);
    s.Geometry = geometry;
    s.Center = shape.Center();
    s.Trigger = shape.IsTrigger();
    s.Scale = scale;
    s.Pose = PoseOf(t.TransformPoint(s.Center), t.Rotation());
    ListTrigger(s, s.Trigger);
    s.Body = FindBody(t);
    if (s.Body)
        s.Body->Shapes.push_back(&s);  // ids grow, so the list stays in order
    if (keepCollision) {
        s.Query->setWorldTransform(s.Pose);
        _queries.addCollisionObject(s.Query.get());
    } else {
        BuildCollision(s);
    }
    UpdateMembership(s);
}

void PhysicsWorldImpl::RemoveShape(HitShape& shape) {
    ShapeEntry* s = shape._entry;
    if (!s)
        return;
    // A shape that leaves the world ends its trigger contacts without an exit report.
    std::erase_if(_touching, [&](const auto& p) { return p.first == s->Id || p.second == s->Id; });
    if (BodyEntry* b = s->Body) {
        std::erase(b->Shapes, s);
        s->Body = nullptr;
        RebuildCompound(*b);
    }
    if (s->Static)
        _dynamics.removeCollisionObject(s->Static.get());
    if (s->Query)
        _queries.removeCollisionObject(s->Query.get());
    shape._entry = nullptr;
    Unwatch(*s);
    ListTrigger(*s, false);
    s->Static.reset();
    if (shape.IsAlive()) {
        _spareShapes.push_back(Shapes.extract(s->Id));
    } else {
        Shapes.erase(s->Id);
    }
}

void PhysicsWorldImpl::ForgetShape(const HitShape& shape) {
    std::erase_if(_ignored, [&](const auto& p) { return p.first == &shape || p.second == &shape; });
    std::erase_if(_spareShapes, [&](const auto& node) { return node.mapped()->Shape == &shape; });
}

void PhysicsWorldImpl::AddBody(RigidBody& body) {
    if (body._entry)
        return;
    const uint64_t id = _nextId++;
    Transform& t = body.GetTransform();
    auto spare = std::find_if(_spareBodies.begin(), _spareBodies.end(),
                              [&](const SpareBody& p) { return p.Entry.mapped()->Body == &body; });
    BodyEntry* entry = nullptr;
    if (spare != _spareBodies.end()) {
        // Back from a deactivation: its entry, nodes and Bullet body, without heap allocation.
        SpareBody parked = std::move(*spare);
        *spare = std::move(_spareBodies.back());
        _spareBodies.pop_back();
        parked.Entry.key() = id;
        entry = parked.Entry.mapped().get();
        entry->Kinematic = false;
        entry->Mass = entry->Drag = entry->AngularDrag = -1;
        entry->SleepThreshold = 0;
        entry->UseGravity = true;
        entry->AppliedGravity = btVector3(0, 0, 0);
        entry->SettingsChanged = false;
        Bodies.insert(std::move(parked.Entry));
        parked.Place.key() = &t;
        parked.Place.mapped() = entry;
        _bodyByTransform.insert(std::move(parked.Place));
    } else {
        auto made = std::make_unique<BodyEntry>();
        entry = made.get();
        made->Compound = std::make_unique<btCompoundShape>(false);
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, made->Compound.get());
        made->Rigid = std::make_unique<btRigidBody>(info);
        Bodies.emplace(id, std::move(made));
        _bodyByTransform[&t] = entry;
    }
    BodyEntry& b = *entry;
    b.World = this;
    b.Body = &body;
    b.Id = id;
    b.IsBody = true;
    b.Stale = false;
    b.Place = &t;
    Watch(b);
    MarkStale(b);  // placed again at the next sync, as a move would be
    b.SyncedPosition = t.Position();
    b.SyncedRotation = t.Rotation();
    b.Rigid->setWorldTransform(PoseOf(b.SyncedPosition, b.SyncedRotation));
    body._entry = &b;
    b.Kinematic = body.IsKinematic();
    ApplyBodySettings(b, true);
    if (!b.Kinematic) {
        b.Rigid->setLinearVelocity(ToBt(body._velocity));
        b.Rigid->setAngularVelocity(ToBt(body._angularVelocity));
    }
    _attachmentsDirty = true;  // shapes on and under the body join it at the next sync
}

void PhysicsWorldImpl::RemoveBody(RigidBody& body) {
    BodyEntry* b = body._entry;
    if (!b)
        return;
    body._velocity = FromBt(b->Rigid->getLinearVelocity());
    body._angularVelocity = FromBt(b->Rigid->getAngularVelocity());
    for (auto& j : _joints) {
        if (j->Constraint && (&j->Constraint->getRigidBodyA() == b->Rigid.get() ||
                              &j->Constraint->getRigidBodyB() == b->Rigid.get())) {
            DropJointConstraint(*j);
            j->Dirty = true;
        }
    }
    // Through a kept scratch list, so that the body's own list keeps its capacity for its return.
    _detachScratch.assign(b->Shapes.begin(), b->Shapes.end());
    b->Shapes.clear();
    RebuildCompound(*b);
    for (ShapeEntry* s : _detachScratch) {
        s->Body = nullptr;
        UpdateMembership(*s);
    }
    _attachmentsDirty = true;
    _dynamics.removeRigidBody(b->Rigid.get());
    body._entry = nullptr;
    Unwatch(*b);
    ListDynamic(*b, false);
    if (b->SettingsChanged) {
        b->SettingsChanged = false;
        std::erase(_changedBodies, b);
    }
    _bodiesAsleep = false;  // its contacts are gone: what rested on it may fall
    if (body.IsAlive()) {
        _spareBodies.push_back({Bodies.extract(b->Id), _bodyByTransform.extract(&body.GetTransform())});
    } else {
        _bodyByTransform.erase(&body.GetTransform());
        Bodies.erase(b->Id);
    }
}

void PhysicsWorldImpl::ForgetBody(const RigidBody& body) {
    std::erase_if(_spareBodies, [&](const SpareBody& p) { return p.Entry.mapped()->Body == &body; });
}

void PhysicsWorldImpl::AddJoint(Joint& joint) {
    if (joint._entry)
        return;
    auto entry = std::make_unique<JointEntry>();
    entry->Joint = &joint;
    joint._entry = entry.get();
    _joints.push_back(std::move(entry));
}

void PhysicsWorldImpl::RemoveJoint(Joint& joint) {
    JointEntry* j = joint._entry;
    if (!j)
        return;
    DropJointConstraint(*j);
    joint._entry = nullptr;
    std::erase_if(_joints, [&](const auto& e) { return e.get() == j; });
}

void PhysicsWorldImpl::MarkJointDirty(Joint& joint) {
    if (joint._entry)
        joint._entry->Dirty = true;
}

// --- Synchronisation -----------------------------------------------------------------------------

BodyEntry* PhysicsWorldImpl::FindBody(const Transform& t) const {
    for (const Transform* p = &t; p; p = p->Parent()) {
        auto it = _bodyByTransform.find(p);
        if (it != _bodyByTransform.end())
            return it->second;
    }
    return nullptr;
}

void PhysicsWorldImpl::SyncFromScene(bool beforeStep) {
    // Queries need only the placements; settings and joints matter to the simulation alone.
    if (beforeStep)
        ApplyChangedBodySettings();
    PlaceMovedBodies();
    if (_attachmentsDirty)
        ResolveAttachments();
    PlaceMovedShapes();
    if (beforeStep) {
        for (auto& j : _joints) {
            if (j->Dirty)
                BuildJoint(*j);
        }
    }
}

void PhysicsWorldImpl::ResolveAttachments() {
    _attachmentsDirty = false;
    for (auto& [id, s] : Shapes) {
        BodyEntry* body = FindBody(*s->Place);
        if (body == s->Body)
            continue;
        if (BodyEntry* old = s->Body) {
            std::erase(old->Shapes, s.get());
            s->Body = nullptr;
            RebuildCompound(*old);
        }
        s->Body = body;
        if (body) {
            auto at =
                std::lower_bound(body->Shapes.begin(), body->Shapes.end(), s.get(),
                                 [](const ShapeEntry* a, const ShapeEntry* b) { return a->Id < b->Id; });
            body->Shapes.insert(at, s.get());
        }
        UpdateMembership(*s);
    }
}

// --- Watching and comparing ----------------------------------------------------------------------

void PhysicsWorldImpl::OnTransformMoved(void* record) {
    MarkStale(*static_cast<PlacedEntry*>(record));
}

void PhysicsWorldImpl::MarkStale(PlacedEntry& e) {
    if (e.Stale)
        return;  // told twice: something read the transform before this world did
    e.Stale = true;
    if (e.IsBody) {
        _movedBodies.push_back(static_cast<BodyEntry*>(&e));
    } else {
        _movedShapes.push_back(static_cast<ShapeEntry*>(&e));
    }
}

void PhysicsWorldImpl::Watch(PlacedEntry& e) {
    e.Place->Watch(*this, &e);
    e.Place->WorldVersion();  // fresh, so that the next move tells
}

void PhysicsWorldImpl::Unwatch(PlacedEntry& e) {
    e.Place->Unwatch(*this, &e);
    if (!e.Stale)
        return;
    e.Stale = false;
    if (e.IsBody) {
        std::erase(_movedBodies, static_cast<BodyEntry*>(&e));
    } else {
        std::erase(_movedShapes, static_cast<ShapeEntry*>(&e));
    }
}

namespace {

bool ById(const PlacedEntry* a, const PlacedEntry* b) {
    return a->Id < b->Id;
}

}  // namespace

void PhysicsWorldImpl::MarkSettingsChanged(BodyEntry& b) {
    if (b.SettingsChanged)
        return;
    b.SettingsChanged = true;
    _changedBodies.push_back(&b);
}

void PhysicsWorldImpl::ApplyChangedBodySettings() {
    // A gravity other than at the last comparison reaches every body: the one walk over all
    // bodies, on a change of gravity only.
    const bool all = _gravityMixed || !(Gravity == _comparedGravity);
    _comparedGravity = Gravity;
    _gravityMixed = false;
    if (all) {
        for (auto& [id, b] : Bodies) {
            if (!b->SettingsChanged)
                _changedBodies.push_back(b.get());
        }
    }
    // In registration order, as a switch re-adds the body to Bullet's lists.
    std::sort(_changedBodies.begin(), _changedBodies.end(), ById);
    for (BodyEntry* b : _changedBodies) {
        b->SettingsChanged = false;
        ApplyBodySettings(*b, false);
    }
    _changedBodies.clear();
}

void PhysicsWorldImpl::PlaceMovedBodies() {
    std::sort(_movedBodies.begin(), _movedBodies.end(), ById);
    for (BodyEntry* b : _movedBodies) {
        b->Stale = false;
        SyncBody(*b);
    }
    _movedBodies.clear();
}

void PhysicsWorldImpl::PlaceMovedShapes() {
    // Id order: a rebuilt shape re-enters Bullet's lists in the order of a full pass.
    std::sort(_movedShapes.begin(), _movedShapes.end(), ById);
    for (ShapeEntry* s : _movedShapes) {
        s->Stale = false;
        SyncShape(*s);
    }
    _movedShapes.clear();
}

namespace {

/// Puts `entry` on or off an id-ordered `list`; `onList` is the entry's own flag for that list.
template <class Entry>
void KeepListed(std::vector<Entry*>& list, Entry& entry, bool& onList, bool listed) {
    if (listed == onList)
        return;
    onList = listed;
    if (listed) {
        list.insert(std::lower_bound(list.begin(), list.end(), &entry, ById), &entry);
    } else {
        std::erase(list, &entry);
    }
}

}  // namespace

void PhysicsWorldImpl::ListTrigger(ShapeEntry& s, bool listed) {
    KeepListed(_triggers, s, s.ListedTrigger, listed);
}

void PhysicsWorldImpl::ListDynamic(BodyEntry& b, bool listed) {
    KeepListed(_dynamicBodies, b, b.ListedDynamic, listed);
}

// --- Placing -------------------------------------------------------------------------------------

void PhysicsWorldImpl::SyncBody(BodyEntry& b) {
    Transform& t = *b.Place;
    t.WorldVersion();  // brings the transform up to date, so that its next move tells
    const Vector3 position = t.Position();
    const Quaternion rotation = t.Rotation();
    if (SameBits(position, b.SyncedPosition) && SameBits(rotation, b.SyncedRotation))
        return;
    // A kinematic body follows its transform; a dynamic one was moved by game code: teleport it.
    const btTransform pose = PoseOf(position, rotation);
    b.Rigid->setWorldTransform(pose);
    if (!b.Kinematic)
        b.Rigid->setInterpolationWorldTransform(pose);
    _dynamics.Moved(*b.Rigid);
    Wake(*b.Rigid);
    b.SyncedPosition = position;
    b.SyncedRotation = rotation;
}

void PhysicsWorldImpl::SyncShape(ShapeEntry& s) {
    HitShape& h = *s.Shape;
    Transform& t = *s.Place;
    t.WorldVersion();  // brings the transform up to date, so that its next move tells
    const HitShapeGeometry geometry = h.Geometry();
    const Matrix4x4 placement = t.LocalToWorldMatrix();
    const Vector3 scale = Abs(t.LossyScale());
    const bool rebuild = !SameGeometry(geometry, s.Geometry) || !SameBits(scale, s.Scale);
    const bool membership = h.IsTrigger() != s.Trigger;
    s.Geometry = geometry;
    s.Center = h.Center();
    s.Scale = scale;
    s.Trigger = h.IsTrigger();
    s.Pose = PoseOf(placement.MultiplyPoint(s.Center), t.Rotation());
    ListTrigger(s, s.Trigger);

    s.Query->setWorldTransform(s.Pose);
    if (rebuild) {
        BuildCollision(s);
    } else {
        _queries.updateSingleAabb(s.Query.get());
    }
    if (membership) {
        UpdateMembership(s);
    } else if (s.Static && !rebuild) {
        s.Static->setWorldTransform(s.Pose);
        _dynamics.updateSingleAabb(s.Static.get());
        _dynamics.Moved(*s.Static);
    } else if (s.Body && !s.Trigger && !rebuild) {
        btCompoundShape& c = *s.Body->Compound;
        const btTransform local = ChildTransform(*s.Body, s);
        for (int i = 0; i < c.getNumChildShapes(); ++i) {
            if (c.getChildShape(i) != s.Collision.get())
                continue;
            const btTransform& old = c.getChildTransform(i);
            // Bodies written back by the simulation give the same local pose up to rounding.
            if ((old.getOrigin() - local.getOrigin()).length2() > 1e-10f ||
                std::fabs(old.getRotation().dot(local.getRotation())) < 1.0f - 1e-7f) {
                c.updateChildTransform(i, local, true);
                _dynamics.Moved(*s.Body->Rigid);
                Wake(*s.Body->Rigid);
            }
            break;
        }
    }
}

void PhysicsWorldImpl::BuildCollision(ShapeEntry& s) {
    std::unique_ptr<btCollisionShape> old = std::move(s.Collision);
    s.Collision = MakeShape(s.Geometry, s.Scale);
    s.Collision->setUserPointer(&s);
    if (!s.Query) {
        s.Query = std::make_unique<btCollisionObject>();
        s.Query->setUserPointer(&s);
    } else {
        _queries.removeCollisionObject(s.Query.get());
    }
    s.Query->setCollisionShape(s.Collision.get());
    s.Query->setWorldTransform(s.Pose);
    _queries.addCollisionObject(s.Query.get());
    if (s.Static) {
        _dynamics.removeCollisionObject(s.Static.get());
        s.Static->setCollisionShape(s.Collision.get());
        s.Static->setWorldTransform(s.Pose);
        _dynamics.addCollisionObject(s.Static.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    if (s.Body)
        RebuildCompound(*s.Body);
    // `old` goes only now that no Bullet object refers to it.
}

void PhysicsWorldImpl::UpdateMembership(ShapeEntry& s) {
    const bool wantStatic = !s.Body && !s.Trigger;
    if (wantStatic && !s.Static) {
        s.Static = std::make_unique<btCollisionObject>();
        s.Static->setUserPointer(&s);
        s.Static->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        s.Static->setCollisionShape(s.Collision.get());
        s.Static->setWorldTransform(s.Pose);
        _dynamics.addCollisionObject(s.Static.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    } else if (!wantStatic && s.Static) {
        _dynamics.removeCollisionObject(s.Static.get());
        s.Static.reset();
    }
    if (s.Body)
        RebuildCompound(*s.Body);
}

btTransform PhysicsWorldImpl::ChildTransform(const BodyEntry& b, const ShapeEntry& s) const {
    return b.Rigid->getWorldTransform().inverse() * s.Pose;
}

void PhysicsWorldImpl::RebuildCompound(BodyEntry& b) {
    btCompoundShape& c = *b.Compound;
    while (c.getNumChildShapes() > 0)
        c.removeChildShapeByIndex(c.getNumChildShapes() - 1);
    for (ShapeEntry* s : b.Shapes) {
        if (!s->Trigger && s->Collision)
            c.addChildShape(ChildTransform(b, *s), s->Collision.get());
    }
    c.recalculateLocalAabb();
    ApplyBodySettings(b, false);
    if (!b.Kinematic) {
        const float mass = std::max(b.Body->Mass(), 1e-4f);
        btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
        if (c.getNumChildShapes() > 0)
            c.calculateLocalInertia(mass, inertia);
        b.Rigid->setMassProps(mass, inertia);
        b.Rigid->updateInertiaTensor();
        b.Mass = b.Body->Mass();
    }
    if (btBroadphaseProxy* proxy = b.Rigid->getBroadphaseHandle()) {
        _broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &_dispatcher);
        _dynamics.updateSingleAabb(b.Rigid.get());
        _dynamics.Moved(*b.Rigid);
    }
    Wake(*b.Rigid);
}

void PhysicsWorldImpl::ApplyBodySettings(BodyEntry& b, bool force) {
    ApplyBodySettingsNow(b, force);
    ListDynamic(b, !b.Kinematic);
    if (!(b.AppliedGravity == _comparedGravity))
        _gravityMixed = true;
}

void PhysicsWorldImpl::ApplyBodySettingsNow(BodyEntry& b, bool force) {
    RigidBody& rb = *b.Body;
    btRigidBody& r = *b.Rigid;
    if (!force && rb.IsKinematic() == b.Kinematic && rb.Drag() == b.Drag &&
        rb.AngularDrag() == b.AngularDrag && rb.UseGravity() == b.UseGravity &&
        rb.SleepThreshold() == b.SleepThreshold && (b.Kinematic || rb.Mass() == b.Mass) &&
        b.AppliedGravity == Gravity) {
        return;  // the common case: nothing changed
    }
    // Whatever changes below, the next step runs (a world at rest steps again).
    _bodiesAsleep = false;
    if (force || rb.IsKinematic() != b.Kinematic) {
        b.Kinematic = rb.IsKinematic();
        ReaddBody(b);
        force = true;
    }
    if (force || rb.Drag() != b.Drag || rb.AngularDrag() != b.AngularDrag) {
        b.Drag = rb.Drag();
        b.AngularDrag = rb.AngularDrag();
        r.setDamping(DampingFor(rb.Drag()), DampingFor(rb.AngularDrag()));
    }
    if (force || rb.UseGravity() != b.UseGravity || !(b.AppliedGravity == Gravity)) {
        b.UseGravity = rb.UseGravity();
        b.AppliedGravity = Gravity;
        if (b.UseGravity) {
            r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            r.setGravity(Gravity);
        } else {
            r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            r.setGravity(btVector3(0, 0, 0));
        }
    }
    if (!b.Kinematic && rb.Mass() != b.Mass) {
        b.Mass = rb.Mass();
        const float mass = std::max(rb.Mass(), 1e-4f);
        btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
        if (b.Compound->getNumChildShapes() > 0)
            b.Compound->calculateLocalInertia(mass, inertia);
        r.setMassProps(mass, inertia);
        r.updateInertiaTensor();
    }
    if (b.Kinematic) {
        b.SleepThreshold = rb.SleepThreshold();  // applied when the body turns dynamic
    } else if (force || rb.SleepThreshold() != b.SleepThreshold) {
        b.SleepThreshold = rb.SleepThreshold();
        if (rb.SleepThreshold() < 0) {
            r.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            // The threshold is an energy per unit mass; Bullet compares speeds.
            const float speed = std::sqrt(2.0f * rb.SleepThreshold());
            if (r.getActivationState() == DISABLE_DEACTIVATION)
                r.forceActivationState(ACTIVE_TAG);
            r.setSleepingThresholds(speed, speed);
        }
    }
}

void PhysicsWorldImpl::ReaddBody(BodyEntry& b) {
    // Bullet fixes a body's filter groups and gravity when it is added: switching between kinematic
    // and dynamic needs the body out of the world and back in.
    btRigidBody& r = *b.Rigid;
    if (r.isInWorld())
        _dynamics.removeRigidBody(&r);
    Transform& t = b.Body->GetTransform();
    b.SyncedPosition = t.Position();
    b.SyncedRotation = t.Rotation();
    const btTransform pose = PoseOf(b.SyncedPosition, b.SyncedRotation);
    r.setWorldTransform(pose);
    r.setInterpolationWorldTransform(pose);
    r.setLinearVelocity(btVector3(0, 0, 0));
    r.setAngularVelocity(btVector3(0, 0, 0));
    r.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    r.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    r.clearForces();
    if (b.Kinematic) {
        r.setMassProps(0, btVector3(0, 0, 0));
        r.setCollisionFlags((r.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                            ~btCollisionObject::CF_STATIC_OBJECT);
        r.updateInertiaTensor();
        // A kinematic body may sleep while it stands still (Bullet then skips it each step); every
        // move wakes it (SyncBody).
        r.forceActivationState(ACTIVE_TAG);
    } else {
        const float mass = std::max(b.Body->Mass(), 1e-4f);
        btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
        if (b.Compound->getNumChildShapes() > 0)
            b.Compound->calculateLocalInertia(mass, inertia);
        r.setCollisionFlags(r.getCollisionFlags() &
                            ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
        r.setMassProps(mass, inertia);
        r.updateInertiaTensor();
        b.Mass = b.Body->Mass();
        if (r.getActivationState() == DISABLE_DEACTIVATION && !(b.Body->SleepThreshold() < 0)) {
            r.forceActivationState(ACTIVE_TAG);
        }
    }
    _dynamics.addRigidBody(&r);
    Wake(r);
}

void PhysicsWorldImpl::DropJointConstraint(JointEntry& j) {
    if (!j.Constraint)
        return;
    _dynamics.removeConstraint(j.Constraint.get());
    Wake(j.Constraint->getRigidBodyA());
    Wake(j.Constraint->getRigidBodyB());
    j.Constraint.reset();
}

void PhysicsWorldImpl::BuildJoint(JointEntry& j) {
    DropJointConstraint(j);
    j.Dirty = false;
    engine::Joint& h = *j.Joint;
    Ref<RigidBody> own = h.GetComponent<RigidBody>();
    BodyEntry* a = own ? own->_entry : nullptr;
    RigidBody* connected = h.ConnectedBody().TryGet();
    BodyEntry* b = connected ? connected->_entry : nullptr;
    if (!a || (connected && !b) || a == b) {
        j.Dirty = true;  // a body is not in the world (yet): try again at the next sync
        return;
    }
    Transform& ta = h.GetTransform();
    const Vector3 axis = ta.Rotation() * h.Axis();
    if (axis.SqrLength() < 1e-12f)
        return;
    const btVector3 axisWorld = ToBt(axis).normalized();
    const btVector3 anchorWorld = ToBt(ta.TransformPoint(h.Anchor()));
    const btTransform& poseA = a->Rigid->getWorldTransform();
    btRigidBody* other = &btTypedConstraint::getFixedBody();
    btTransform poseB = btTransform::getIdentity();
    btVector3 anchorWorldB;
    if (b) {
        other = b->Rigid.get();
        poseB = other->getWorldTransform();
        anchorWorldB = ToBt(connected->GetTransform().TransformPoint(h.ConnectedAnchor()));
    } else {
        anchorWorldB = h.AutoConfigureConnectedAnchor() ? anchorWorld : ToBt(h.ConnectedAnchor());
    }
    if (auto* cone = dynamic_cast<ConeTwistJoint*>(&h)) {
        // Bullet twists about the frame's X axis: turn X onto the joint's axis.
        btVector3 xAxis(1, 0, 0), twistAxis = axisWorld;
        const btQuaternion turn = shortestArcQuatNormalize2(xAxis, twistAxis);
        const btTransform frameA = poseA.inverse() * btTransform(turn, anchorWorld);
        const btTransform frameB = poseB.inverse() * btTransform(turn, anchorWorldB);
        auto constraint = std::make_unique<btConeTwistConstraint>(*a->Rigid, *other, frameA, frameB);
        constraint->setLimit(cone->SwingLimit1() * math::Deg2Rad, cone->SwingLimit2() * math::Deg2Rad,
                             cone->TwistLimit() * math::Deg2Rad);
        j.Constraint = std::move(constraint);
    } else {
        const btVector3 pivotA = poseA.inverse() * anchorWorld;
        const btVector3 axisA = poseA.getBasis().transpose() * axisWorld;
        const btVector3 pivotB = poseB.inverse() * anchorWorldB;
        const btVector3 axisB = poseB.getBasis().transpose() * axisWorld;
        j.Constraint = std::make_unique<btHingeConstraint>(*a->Rigid, *other, pivotA, pivotB, axisA, axisB);
    }
    // Linked bodies do not collide; the shared fixed body must keep an empty ignore list.
    _dynamics.addConstraint(j.Constraint.get(), b != nullptr);
    Wake(*a->Rigid);
    if (b)
        Wake(*other);
}

// --- Simulation ----------------------------------------------------------------------------------

void PhysicsWorldImpl::Step(float deltaTime) {
    SyncFromScene(true);
    if (!(_dynamics.getGravity() == Gravity))
        _dynamics.setGravity(Gravity);
    // One fixed step of exactly `deltaTime`: no sub-steps, no interpolation. A step of a world at
    // rest that followed a step at rest would only repeat it (asleep, nothing moves, no contact is
    // computed), so it is left out, and with it the write-back (no body is awake to write); the
    // first one still runs, as it settles what falling asleep left behind (velocities cleared,
    // predicted poses from them).
    const bool atRest = AtRest();
    if (!(atRest && _restedLastStep)) {
        _dynamics.stepSimulation(deltaTime, 0, deltaTime);
        _dynamics.ParkSleepingKinematicBodies();
        WriteBack();
        PlaceMovedShapes();  // the shapes on written bodies; no settings can have changed since the sync
        _bodiesAsleep = BodiesAsleepAfterStep(!_writeOrder.empty());
    }
    _restedLastStep = atRest;
    UpdateTriggers();
}

void PhysicsWorldImpl::Wake(btRigidBody& body) {
    _dynamics.Wake(body);
    _bodiesAsleep = false;
}

bool PhysicsWorldImpl::BodiesAsleepAfterStep(bool wroteBack) const {
    // A static object never sleeps (nor does a world with one rest); a dynamic body still awake
    // was written back. Otherwise only the kinematic bodies on the step's list are left to ask
    // (parked ones sleep): a walk after a step that ran, as long as the step's own.
    const btAlignedObjectArray<btRigidBody*>& bodies = _dynamics.getNonStaticRigidBodies();
    if (wroteBack || _dynamics.NonStaticBodyCount() != _dynamics.getNumCollisionObjects())
        return false;
    for (int i = 0; i < bodies.size(); ++i) {
        if (bodies[i]->isActive())
            return false;
    }
    return true;
}

bool PhysicsWorldImpl::AtRest() const {
    // The broadphase changes its trees at every step while any proxy moved lately. Whether the
    // bodies sleep is kept, not read: known after each step that ran, and cleared by every wake
    // (Wake), add, removal or applied setting since; a static object added since counts here.
    if (_broadphase.m_sets[0].m_leaves != 0 || _broadphase.m_fixedleft != 0 || _broadphase.m_needcleanup)
        return false;
    const bool rest = _bodiesAsleep && _dynamics.NonStaticBodyCount() == _dynamics.getNumCollisionObjects();
#ifndef NDEBUG
    // Debug builds check the kept answer against the simulation: never at rest with an object awake.
    const btCollisionObjectArray& objects = _dynamics.getCollisionObjectArray();
    for (int i = 0; rest && i < objects.size(); ++i)
        assert(!objects[i]->isActive());
#endif
    return rest;
}

void PhysicsWorldImpl::WriteBack() {
    // Parents first: a body under another (a ragdoll's limbs) is moved along when its parent is
    // written, so it is written after it. The order vector keeps its capacity.
    _writeOrder.clear();
    for (BodyEntry* b : _dynamicBodies) {
        if (!b->Rigid->isActive())
            continue;
        b->Depth = 0;
        for (const Transform* p = b->Place->Parent(); p; p = p->Parent())
            ++b->Depth;
        _writeOrder.push_back(b);
    }
    // std::sort, not a stable sort: that one takes a buffer from the heap.
    std::sort(_writeOrder.begin(), _writeOrder.end(), [](const BodyEntry* x, const BodyEntry* y) {
        return x->Depth != y->Depth ? x->Depth < y->Depth : x->Id < y->Id;
    });
    for (BodyEntry* b : _writeOrder) {
        const btTransform& pose = b->Rigid->getWorldTransform();
        Transform& t = *b->Place;
        t.SetPosition(FromBt(pose.getOrigin()));
        t.SetRotation(FromBt(pose.getRotation()));
        // Read back, so that rounding through the parents is not taken for a move by game code.
        b->SyncedPosition = t.Position();
        b->SyncedRotation = t.Rotation();
    }
}

namespace {

bool Live(const ShapeEntry& s) {
    return s.Shape->IsAlive() && s.Shape->Owner().IsAlive();
}

}  // namespace

void PhysicsWorldImpl::UpdateTriggers() {
    auto& now = _touchingNow;
    now.clear();
    // The flat list, not the map: the pairs are reported in id order whichever way they are found.
    for (ShapeEntry* s : _triggers) {
        if (!Live(*s))
            continue;
        const ShapeEntry& trigger = *s;
        ForEachNear(_queryBroadphase, *trigger.Collision, trigger.Pose, [&](const ShapeEntry& other) {
            if (&other == &trigger || !Live(other))
                return;
            // A trigger pair needs a rigid body on one side, and not the same body on both.
            if (!trigger.Body && !other.Body)
                return;
            if (trigger.Body && trigger.Body == other.Body)
                return;
            if (IsIgnored(trigger.Shape, other.Shape))
                return;
            if (Overlaps(*trigger.Collision, trigger.Pose, *other.Collision, other.Pose)) {
                now.emplace_back(std::min(trigger.Id, other.Id), std::max(trigger.Id, other.Id));
            }
        });
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    _exits.clear();
    _enters.clear();
    std::set_difference(_touching.begin(), _touching.end(), now.begin(), now.end(),
                        std::back_inserter(_exits));
    std::set_difference(now.begin(), now.end(), _touching.begin(), _touching.end(),
                        std::back_inserter(_enters));
    std::swap(_touching, now);
    // Callbacks may disable or destroy shapes; each report checks that both are still here.
    for (auto [a, b] : _exits)
        Dispatch(a, b, false);
    for (auto [a, b] : _enters)
        Dispatch(a, b, true);
}

void PhysicsWorldImpl::Dispatch(uint64_t a, uint64_t b, bool enter) {
    auto send = [&](uint64_t to, uint64_t about) {
        auto receiver = Shapes.find(to);
        auto other = Shapes.find(about);
        if (receiver == Shapes.end() || other == Shapes.end())
            return;
        if (!Live(*receiver->second) || !Live(*other->second))
            return;
        HitShape& otherShape = *other->second->Shape;
        SceneObject& object = receiver->second->Shape->Owner();
        SceneObject* bodyObject = receiver->second->Body ? &receiver->second->Body->Body->Owner() : nullptr;
        if (enter) {
            object.SendTriggerEnter(otherShape);
        } else {
            object.SendTriggerExit(otherShape);
        }
        // The body a shape moves with hears about its shapes' contacts as well.
        if (bodyObject && bodyObject != &object && bodyObject->IsAlive() && Shapes.count(about)) {
            if (enter) {
                bodyObject->SendTriggerEnter(otherShape);
            } else {
                bodyObject->SendTriggerExit(otherShape);
            }
        }
    };
    send(a, b);
    send(b, a);
}

// --- Queries -------------------------------------------------------------------------------------

bool PhysicsWorldImpl::Queryable(const ShapeEntry& s, uint32_t layerMask, bool hitTriggers) {
    if (!Live(s) || (s.Trigger && !hitTriggers))
        return false;
    const int layer = s.Shape->Owner().Layer();
    return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u) != 0;
}

namespace {

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), Mask(mask), Triggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ShapeEntry* s = EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return s && PhysicsWorldImpl::Queryable(*s, Mask, Triggers);
    }

    uint32_t Mask;
    bool Triggers;
};

}  // namespace

void PhysicsWorldImpl::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                  uint32_t layerMask, bool hitTriggers, std::vector<Ref<HitShape>>& hits) {
    SyncFromScene();
    const Vector3 half = Abs(halfExtents);
    const float minHalf = std::max(std::min({half.x, half.y, half.z}), 1e-4f);
    btBoxShape box(ToBt({std::max(half.x, 1e-4f), std::max(half.y, 1e-4f), std::max(half.z, 1e-4f)}));
    box.setMargin(std::min(0.04f, 0.5f * minHalf));
    const btTransform pose = PoseOf(center, orientation);
    std::vector<const ShapeEntry*>& found = _overlapScratch;
    found.clear();
    ForEachNear(_queryBroadphase, box, pose, [&](const ShapeEntry& s) {
        if (Queryable(s, layerMask, hitTriggers) && Overlaps(box, pose, *s.Collision, s.Pose))
            found.push_back(&s);
    });
    std::sort(found.begin(), found.end(),
              [](const ShapeEntry* a, const ShapeEntry* b) { return a->Id < b->Id; });
    hits.clear();
    hits.reserve(found.size());
    for (const ShapeEntry* s : found)
        hits.emplace_back(s->Shape);
}

std::optional<RaycastHit> PhysicsWorldImpl::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                                    bool hitTriggers) {
    // Longer rays lose precision in single floats; no level is that large.
    constexpr float longest = 1e4f;
    if (!(maxDistance > 0) || ray.Direction.SqrLength() < 1e-12f)
        return std::nullopt;
    SyncFromScene();
    const float length = std::min(maxDistance, longest);
    const btVector3 from = ToBt(ray.Origin);
    const btVector3 to = from + ToBt(ray.Direction).normalized() * length;
    ClosestRay result(from, to, layerMask, hitTriggers);
    _queries.rayTest(from, to, result);
    if (!result.hasHit())
        return std::nullopt;
    const ShapeEntry* s = EntryOf(result.m_collisionObject);
    if (!s)
        return std::nullopt;
    return RaycastHit{Ref<HitShape>(s->Shape), FromBt(result.m_hitPointWorld),
                      FromBt(result.m_hitNormalWorld.normalized()), result.m_closestHitFraction * length};
}

namespace {

struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    ClosestSweep(const btVector3& from, const btVector3& to, const ShapeEntry& self, uint32_t mask)
        : ClosestConvexResultCallback(from, to), Self(self), Mask(mask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ShapeEntry* s = EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!s || s == &Self || (Self.Body && s->Body == Self.Body))
            return false;
        return PhysicsWorldImpl::Queryable(*s, Mask, false) && !Self.World->IsIgnored(Self.Shape, s->Shape);
    }

    const ShapeEntry& Self;
    uint32_t Mask;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorldImpl::ShapeCast(const HitShape& shape, Vector3 direction,
                                                      float maxDistance, uint32_t layerMask) {
    constexpr float longest = 1e4f;
    const ShapeEntry* self = shape._entry;
    if (!self || self->World != this || !(maxDistance > 0) || direction.SqrLength() < 1e-12f)
        return std::nullopt;
    SyncFromScene();
    const float length = std::min(maxDistance, longest);
    const btVector3 unit = ToBt(direction).normalized();
    // Bullet's sweep loses thin obstacles on casts many times longer than the shape: cast in
    // pieces about the shape's own size.
    btVector3 centre;
    btScalar radius = 0;
    self->Collision->getBoundingSphere(centre, radius);
    const float piece = std::max(2.0f * radius, 0.25f);
    const auto* convex = static_cast<const btConvexShape*>(self->Collision.get());
    for (float done = 0; done < length;) {
        const float span = std::min(piece, length - done);
        btTransform from = self->Pose;
        from.setOrigin(from.getOrigin() + unit * done);
        btTransform to = from;
        to.setOrigin(from.getOrigin() + unit * span);
        ClosestSweep result(from.getOrigin(), to.getOrigin(), *self, layerMask);
        _queries.convexSweepTest(convex, from, to, result);
        const ShapeEntry* s = result.hasHit() ? EntryOf(result.m_hitCollisionObject) : nullptr;
        if (s) {
            btVector3 normal = result.m_hitNormalWorld.normalized();
            if (normal.dot(unit) > 0)
                normal = -normal;  // always against the motion
            return RaycastHit{Ref<HitShape>(s->Shape), FromBt(result.m_hitPointWorld), FromBt(normal),
                              done + result.m_closestHitFraction * span};
        }
        done += span;
    }
    return std::nullopt;
}

// --- Ignored pairs -------------------------------------------------------------------------------

void PhysicsWorldImpl::SetIgnored(const HitShape& a, const HitShape& b, bool ignore) {
    const std::pair<const HitShape*, const HitShape*> key = (&a < &b) ? std::pair{&a, &b} : std::pair{&b, &a};
    auto at = std::lower_bound(_ignored.begin(), _ignored.end(), key);
    const bool present = at != _ignored.end() && *at == key;
    if (ignore && !present) {
        _ignored.insert(at, key);
    } else if (!ignore && present) {
        _ignored.erase(at);
    }
    // Contacts Bullet keeps from before the change must not linger.
    for (const HitShape* shape : {&a, &b}) {
        const ShapeEntry* s = shape->_entry;
        if (!s || s->World != this)
            continue;
        btCollisionObject* object = s->Static ? s->Static.get() : (s->Body ? s->Body->Rigid.get() : nullptr);
        if (object && object->getBroadphaseHandle()) {
            _broadphase.getOverlappingPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(),
                                                                       &_dispatcher);
        }
    }
}

bool PhysicsWorldImpl::IsIgnored(const HitShape* a, const HitShape* b) const {
    return !_ignored.empty() &&
           std::binary_search(_ignored.begin(), _ignored.end(), a < b ? std::pair{a, b} : std::pair{b, a});
}

}  // namespace engine::detail
