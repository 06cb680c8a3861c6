#pragma once
// Screw: a tappable screw of one colour that pins boards to the level. Its scene object carries the
// Screw, one hit shape (on the layer "Environment" where it pins boards) and one rigid body, with the
// visible model as its first child.
//
// The first pointer-down on its hit shape marks it taken (for good) and hands it to the level's
// BoltsManager, whose tap sequence flies the model into the hand. BoltsManager::ScrewPickTime after
// the screw entered the hand it switches its hit shape off, so the boards' pin test no longer finds
// it. A screw refused by a full hand stays where it is with its hit shape on, takes no further tap
// and still counts as taken.

#include <map>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/HitShape.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "puzzle/ScrewColor.h"

class Screw : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(Screw)

    /// The rigid body on the screw's own object, set by the start step. A hinged board compares it
    /// with the body its hinge is connected to.
    engine::Ref<engine::RigidBody> Rigidbody;

    /// The hit shape on the screw's object (the first one): the pin it gives boards. Found once and
    /// kept while it lives, as every board asks at every take.
    engine::Ref<engine::HitShape> PinShape() const;

    bool Taken() const { return _taken; }
    ::ScrewColor ScrewColor() const { return _color; }
    /// The first child of the screw's transform, looked up on every read; the tap sequence animates
    /// it. Throws std::out_of_range when the screw object has no child.
    engine::Transform& Model() const;

    void VisitFields(engine::FieldVisitor& v) override;

private:
    /// Takes the rigid body and subscribes to the take events of this screw.
    void OnStart() override;
    void OnShapePointerDown() override;

    ::ScrewColor _color = ::ScrewColor::Red;
    // The material of each colour, for authoring tools that recolour a screw; the game shows the
    // materials stored with the scene and never reads it.
    std::map<::ScrewColor, engine::Ref<engine::Material>> _material;
    bool _taken = false;
    mutable engine::Ref<engine::HitShape> _pinShape;  // kept by PinShape
};
