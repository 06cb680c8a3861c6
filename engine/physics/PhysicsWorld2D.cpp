/*
 * Keeps a Box2D world in step with scene Transforms and reports new trigger overlaps. Shapes and
 * bodies register entries that hold their Box2D objects along with the values last pushed into
 * them. A shape's fixture goes on the nearest registered body at or above its Transform, or on a
 * static body of its own if there is none. Each step pushes changed component state in, advances
 * the simulation, writes awake dynamic bodies back and then sends trigger enters. Comparing
 * against the stored values lets unchanged shapes skip a rebuild.
 */
#include "engine/physics/PhysicsWorld2D.h"

#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld2DInternal.h"

namespace engine {

PhysicsWorld2D::PhysicsWorld2D() : _impl(std::make_unique<detail::PhysicsWorld2DImpl>()) {}
PhysicsWorld2D::~PhysicsWorld2D() = default;

PhysicsWorld2D& PhysicsWorld2D::Current() {
    return Runtime::Current().Service<PhysicsWorld2D>();
}

// Gives nullptr both when there is no runtime and when the runtime has no 2D world.
PhysicsWorld2D* PhysicsWorld2D::TryCurrent() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->TryService<PhysicsWorld2D>() : nullptr;
}

void PhysicsWorld2D::Tick(FramePhase phase, float deltaTime) {
    if (phase == FramePhase::PhysicsStep)
        Step(deltaTime);
}

void PhysicsWorld2D::Step(float deltaTime) {
    _impl->Step(deltaTime);
}

Vector2 PhysicsWorld2D::Gravity() const {
    const b2Vec2 g = _impl->World.GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld2D::SetGravity(Vector2 gravity) {
    _impl->World.SetGravity(b2Vec2(gravity.x, gravity.y));
}

}  // namespace engine

namespace engine::detail {

PhysicsWorld2DImpl& ImplOf(PhysicsWorld2D& world) {
    return *world._impl;
}

namespace {

/// The turn about Z, in radians, of a rotation that has no other turn.
float AngleZ(Quaternion q) {
    // For a pure Z turn z is sin(angle/2) and w is cos(angle/2), so 90 degrees has z = w = 0.7071,
    // atan2 gives pi/4 and doubling gives pi/2.
    return 2.0f * std::atan2(q.z, q.w);
}

bool Live(const Shape2DEntry& s) {
    return s.Shape->IsAlive() && s.Shape->Owner().IsAlive();
}

}  // namespace

PhysicsWorld2DImpl::PhysicsWorld2DImpl() = default;

PhysicsWorld2DImpl::~PhysicsWorld2DImpl() {
    // Components can outlive the world, so their back pointers are cleared before the entries they
    // point to are freed.
    for (auto& [id, s] : _shapes)
        s->Shape->_entry = nullptr;
    for (auto& [id, b] : _bodies)
        b->Body->_entry = nullptr;
}  // the b2World frees every body and fixture

void PhysicsWorld2DImpl::AddShape(HitShape2D& shape) {
    if (shape._entry)
        return;
    auto entry = std::make_unique<Shape2DEntry>();
    entry->Shape = &shape;
    entry->Id = _nextId++;
    shape._entry = entry.get();
    Shape2DEntry& s = *entry;
    // The entry is held by pointer, so its address survives changes to the map; both shape._entry
    // and the fixture's user data rely on that.
    _shapes.emplace(s.Id, std::move(entry));
    s.Body = FindBody(shape.GetTransform());
    BuildFixture(s);
}

void PhysicsWorld2DImpl::RemoveShape(HitShape2D& shape) {
    Shape2DEntry* s = shape._entry;
    if (!s)
        return;
    // Pairs naming this shape are forgotten here without sending any message.
    std::erase_if(_touching, [&](const auto& p) { return p.first == s->Id || p.second == s->Id; });
    DropFixture(*s);
    if (s->Own)
        World.DestroyBody(s->Own);
    shape._entry = nullptr;
    _shapes.erase(s->Id);
}

void PhysicsWorld2DImpl::AddBody(RigidBody2D& body) {
    if (body._entry)
        return;
    auto entry = std::make_unique<Body2DEntry>();
    Body2DEntry& b = *entry;
    b.Body = &body;
    Transform& t = body.GetTransform();
    // The starting pose counts as already synced, so the next Sync does not push it again unless
    // the Transform has moved.
    b.SyncedPosition = t.Position();
    b.SyncedRotation = t.Rotation();
    b.Kinematic = body.IsKinematic;
    b2BodyDef def;
    def.type = b.Kinematic ? b2_kinematicBody : b2_dynamicBody;
    def.position.Set(b.SyncedPosition.x, b.SyncedPosition.y);
    def.angle = AngleZ(b.SyncedRotation);
    def.gravityScale = body.GravityScale;
    b.Native = World.CreateBody(&def);
    body._entry = &b;
    _bodies.emplace(_nextId++, std::move(entry));
    // Must be filled in before the loop below, because FindBody finds the new body only through
    // this map.
    _bodyByTransform[&t] = &b;
    // Shapes on and under the body move onto it.
    for (auto& [id, s] : _shapes) {
        // FindBody returns the nearest body, so shapes under another body nested deeper stay where
        // they are.
        if (FindBody(s->Shape->GetTransform()) == &b) {
            DropFixture(*s);
            s->Body = &b;
            BuildFixture(*s);
        }
    }
}

void PhysicsWorld2DImpl::RemoveBody(RigidBody2D& body) {
    Body2DEntry* b = body._entry;
    if (!b)
        return;
    // Unmapped first, so that FindBody below yields the next body up the hierarchy, or null,
    // instead of the one being removed.
    _bodyByTransform.erase(&body.GetTransform());
    for (auto& [id, s] : _shapes) {
        if (s->Body != b)
            continue;
        DropFixture(*s);
        s->Body = FindBody(s->Shape->GetTransform());
        BuildFixture(*s);
    }
    // Destroying a Box2D body also frees its fixtures, so the shapes had to be moved off it first
    // or their Fixture pointers would dangle.
    World.DestroyBody(b->Native);
    body._entry = nullptr;
    std::erase_if(_bodies, [&](const auto& e) { return e.second.get() == b; });
}

// Walks from the Transform itself towards the root and stops at the first registered body, so the
// closest one wins.
Body2DEntry* PhysicsWorld2DImpl::FindBody(const Transform& t) const {
    for (const Transform* p = &t; p; p = p->Parent()) {
        auto it = _bodyByTransform.find(p);
        if (it != _bodyByTransform.end())
            return it->second;
    }
    return nullptr;
}

void PhysicsWorld2DImpl::DropFixture(Shape2DEntry& s) {
    if (!s.Fixture)
        return;
    // Asks the fixture for its body instead of using s.Body, which SyncShape may already have
    // pointed at a different one.
    s.Fixture->GetBody()->DestroyFixture(s.Fixture);
    s.Fixture = nullptr;
}

// Recreates the fixture from the component's current state and records that state for SyncShape to
// compare with. The caller sets s.Body beforehand, since it decides which Box2D body receives the
// fixture.
void PhysicsWorld2DImpl::BuildFixture(Shape2DEntry& s) {
    DropFixture(s);
    HitShape2D& h = *s.Shape;
    Transform& t = h.GetTransform();
    s.Geometry = h.Geometry();
    s.Offset = h.Offset;
    s.Trigger = h.IsTrigger;
    const Vector3 center = t.TransformPoint({h.Offset.x, h.Offset.y, 0});
    const float angle = AngleZ(t.Rotation());
    b2Body* target = nullptr;
    b2Vec2 local(0, 0);
    float localAngle = 0;
    if (s.Body) {
        if (s.Own) {
            World.DestroyBody(s.Own);
            s.Own = nullptr;
        }
        target = s.Body->Native;
        // The fixture is placed in the body's frame: with the body at 90 degrees and the shape at
        // 120, localAngle is 30 degrees. The body's native pose must therefore be up to date.
        local = target->GetLocalPoint(b2Vec2(center.x, center.y));
        localAngle = angle - target->GetAngle();
    } else {
        if (!s.Own) {
            b2BodyDef def;
            def.type = b2_staticBody;
            s.Own = World.CreateBody(&def);
        }
        // A static body of the shape's own carries the whole pose, so local and localAngle stay
        // zero.
        s.Own->SetTransform(b2Vec2(center.x, center.y), angle);
        target = s.Own;
    }
    const Vector3 scale = t.LossyScale();
    s.Scale = scale;
    Stamp(s, s.Versions, s.Chain);
    const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (s.Geometry.Kind == HitShape2DGeometry::Type::Box) {
        // Box2D takes half extents: a width of 2 at scale -3 gives 2 * 3 * 0.5 = 3. The lower
        // bound keeps a zero size or scale from producing a degenerate polygon.
        box.SetAsBox(std::max(s.Geometry.Size.x * sx * 0.5f, 1e-3f),
                     std::max(s.Geometry.Size.y * sy * 0.5f, 1e-3f), local, localAngle);
        def.shape = &box;
    } else {
        circle.m_p = local;
        // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 at scale (2, 3)
        // becomes 1.5.
        circle.m_radius = std::max(s.Geometry.Radius * std::max(sx, sy), 1e-3f);
        def.shape = &circle;
    }
    def.isSensor = s.Trigger;
    def.density = 1.0f;
    // UpdateTriggers reads this back to get from a fixture to its shape entry.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&s);
    s.Fixture = target->CreateFixture(&def);
}

// Sums up the versions of the Transforms from the shape up to, but not including, its body, so
// moving the body alone changes nothing. A shape on the body's own Transform yields 0 for both
// results. The chain value depends on which Transforms are passed and in what order, which exposes
// reparenting even when the version sums happen to match.
void PhysicsWorld2DImpl::Stamp(const Shape2DEntry& s, uint64_t& versions, uintptr_t& chain) const {
    versions = 0;
    chain = 0;
    const Transform* stop = s.Body ? &s.Body->Body->GetTransform() : nullptr;
    for (const Transform* p = &s.Shape->GetTransform(); p && p != stop; p = p->Parent()) {
        versions += p->Version();
        chain = chain * 1000003u ^ reinterpret_cast<uintptr_t>(p);
    }
}

void PhysicsWorld2DImpl::SyncShape(Shape2DEntry& s) {
    HitShape2D& h = *s.Shape;
    Transform& t = h.GetTransform();
    Body2DEntry* body = FindBody(t);
    const Vector3 scale = t.LossyScale();
    // Scale is compared separately because Stamp leaves out the body's Transform, whose scale
    // still affects the fixture's size. Scale z plays no part in 2D.
    const bool sameShape = body == s.Body && h.Geometry() == s.Geometry && h.Offset == s.Offset &&
                           h.IsTrigger == s.Trigger && scale.x == s.Scale.x && scale.y == s.Scale.y;
    uint64_t versions = 0;
    uintptr_t chain = 0;
    if (sameShape) {
        Stamp(s, versions, chain);
        if (versions == s.Versions && chain == s.Chain)
            return;  // unmoved, or moved only with its body
        // A shape with its own static body can just be moved. On a shared body the local pose is
        // baked into the fixture, so a change there falls through to a rebuild.
        if (s.Own) {
            const Vector3 center = t.TransformPoint({h.Offset.x, h.Offset.y, 0});
            s.Own->SetTransform(b2Vec2(center.x, center.y), AngleZ(t.Rotation()));
            s.Versions = versions;
            s.Chain = chain;
            return;
        }
    }
    s.Body = body;
    BuildFixture(s);
}

// Bodies go before shapes, because rebuilding an attached fixture reads its body's native pose.
void PhysicsWorld2DImpl::Sync() {
    for (auto& [id, b] : _bodies) {
        RigidBody2D& rb = *b->Body;
        if (rb.IsKinematic != b->Kinematic) {
            b->Kinematic = rb.IsKinematic;
            b->Native->SetType(b->Kinematic ? b2_kinematicBody : b2_dynamicBody);
        }
        b->Native->SetGravityScale(rb.GravityScale);
        Transform& t = rb.GetTransform();
        const Vector3 p = t.Position();
        const Quaternion q = t.Rotation();
        // Exact comparison works because Step stores the pose it wrote back; a difference means
        // something else moved the Transform, and the body is teleported there and woken.
        if (!(p.x == b->SyncedPosition.x && p.y == b->SyncedPosition.y && p.z == b->SyncedPosition.z &&
              q == b->SyncedRotation)) {
            b->Native->SetTransform(b2Vec2(p.x, p.y), AngleZ(q));
            b->Native->SetAwake(true);
            b->SyncedPosition = p;
            b->SyncedRotation = q;
        }
    }
    for (auto& [id, s] : _shapes)
        SyncShape(*s);
}

void PhysicsWorld2DImpl::Step(float deltaTime) {
    Sync();
    // Uses 8 velocity and 3 position iterations.
    World.Step(deltaTime, 8, 3);
    for (auto& [id, b] : _bodies) {
        if (b->Kinematic || !b->Native->IsAwake())
            continue;
        Transform& t = b->Body->GetTransform();
        const b2Vec2 p = b->Native->GetPosition();
        // Box2D knows nothing of depth, so the Transform keeps its own z.
        t.SetPosition({p.x, p.y, t.Position().z});
        t.SetRotation(Quaternion::AngleAxis(b->Native->GetAngle() * math::Rad2Deg, Vector3::Forward()));
        // Read back from the Transform instead of copied from Box2D, so that any rounding in the
        // setters is not taken for an outside move by the next Sync.
        b->SyncedPosition = t.Position();
        b->SyncedRotation = t.Rotation();
    }
    UpdateTriggers();
}

namespace {

struct Candidates : b2QueryCallback {
    bool ReportFixture(b2Fixture* fixture) override {
        Found.push_back(fixture);
        // Returning true keeps the query going, so all candidates are collected.
        return true;
    }
    std::vector<b2Fixture*> Found;
};

}  // namespace

// Finds the pairs overlapping now and sends enters for those not in _touching. A pair that has
// separated simply drops out, so touching again later counts as a new enter.
void PhysicsWorld2DImpl::UpdateTriggers() {
    std::set<std::pair<uint64_t, uint64_t>> now;
    for (auto& [id, s] : _shapes) {
        if (!s->Trigger || !s->Fixture || !Live(*s))
            continue;
        Candidates candidates;
        World.QueryAABB(&candidates, s->Fixture->GetAABB(0));
        for (b2Fixture* fixture : candidates.Found) {
            // NOLINTNEXTLINE(performance-no-int-to-ptr): Box2D keeps user data as an integer
            auto* other = reinterpret_cast<Shape2DEntry*>(fixture->GetUserData().pointer);
            if (!other || other == s.get() || !Live(*other))
                continue;
            // Two shapes without bodies are both static and do not report each other.
            if (!s->Body && !other->Body)
                continue;
            if (s->Body && s->Body == other->Body)
                continue;
            // The query matches bounding boxes only, so the real outlines are tested here.
            if (!b2TestOverlap(s->Fixture->GetShape(), 0, fixture->GetShape(), 0,
                               s->Fixture->GetBody()->GetTransform(), fixture->GetBody()->GetTransform())) {
                continue;
            }
            // Ordering the ids makes a pair unique: triggers 3 and 7 find each other, yet both
            // store (3, 7).
            now.emplace(std::min(s->Id, other->Id), std::max(s->Id, other->Id));
        }
    }
    std::vector<std::pair<uint64_t, uint64_t>> enters;
    for (const auto& pair : now) {
        if (!_touching.count(pair))
            enters.push_back(pair);
    }
    // Stored before any callback runs, so a shape removed by a handler also has its pairs erased
    // from the new set.
    _touching = std::move(now);
    auto send = [&](uint64_t to, uint64_t about) {
        // Looked up by id for every message, since an earlier handler may have removed or
        // destroyed either shape.
        auto receiver = _shapes.find(to);
        auto other = _shapes.find(about);
        if (receiver == _shapes.end() || other == _shapes.end())
            return;
        if (!Live(*receiver->second) || !Live(*other->second))
            return;
        receiver->second->Shape->Owner().SendTriggerEnter2D(*other->second->Shape);
    };
    for (auto [a, b] : enters) {
        // Both sides are told, including the one that is not a trigger.
        send(a, b);
        send(b, a);
    }
}

}  // namespace engine::detail
