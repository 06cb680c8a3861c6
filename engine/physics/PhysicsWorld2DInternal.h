#pragma once
// Private to engine/physics: the Box2D side of PhysicsWorld2D. Every RigidBody2D is one b2Body;
// every 2D hit shape is one fixture, on its body's b2Body or on a static b2Body of its own.
// Trigger overlaps are tested directly (broadphase query, then an exact shape test) rather than
// through Box2D contacts, which never form between two non-dynamic bodies.

#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>

#include "engine/physics/HitShape2D.h"
#include "engine/physics/RigidBody2D.h"

namespace engine {
class Transform;
}

namespace engine::detail {

struct Body2DEntry {
    RigidBody2D* Body = nullptr;
    b2Body* Native = nullptr;
    bool Kinematic = false;
    Vector3 SyncedPosition;
    Quaternion SyncedRotation;
};

struct Shape2DEntry {
    HitShape2D* Shape = nullptr;
    uint64_t Id = 0;
    Body2DEntry* Body = nullptr;
    b2Body* Own = nullptr;  // static body of a shape without a RigidBody2D
    b2Fixture* Fixture = nullptr;
    // What the fixture was built from.
    HitShape2DGeometry Geometry;
    Vector2 Offset;
    bool Trigger = false;
    Vector3 Scale;
    // Versions and chain of the transforms from the shape's up to its body's (or the root):
    // unchanged means the fixture still sits right on its body.
    uint64_t Versions = 0;
    uintptr_t Chain = 0;
};

class PhysicsWorld2DImpl {
public:
    PhysicsWorld2DImpl();
    ~PhysicsWorld2DImpl();

    void AddShape(HitShape2D& shape);
    void RemoveShape(HitShape2D& shape);
    void AddBody(RigidBody2D& body);
    void RemoveBody(RigidBody2D& body);
    void Step(float deltaTime);

    b2World World{b2Vec2(0, -9.81f)};

private:
    Body2DEntry* FindBody(const Transform& t) const;
    void Sync();
    void SyncShape(Shape2DEntry& s);
    void Stamp(const Shape2DEntry& s, uint64_t& versions, uintptr_t& chain) const;
    void BuildFixture(Shape2DEntry& s);
    void DropFixture(Shape2DEntry& s);
    void UpdateTriggers();

    std::map<uint64_t, std::unique_ptr<Shape2DEntry>> _shapes;
    std::map<uint64_t, std::unique_ptr<Body2DEntry>> _bodies;
    std::unordered_map<const Transform*, Body2DEntry*> _bodyByTransform;
    std::set<std::pair<uint64_t, uint64_t>> _touching;
    uint64_t _nextId = 1;
};

}  // namespace engine::detail
