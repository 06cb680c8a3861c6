#pragma once
// Builders for the idle-arcade kit's tests: containers with slots, items, carriers, and a record of
// the sounds played.

#include <memory>
#include <string>
#include <vector>

#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourceContainer.h"
#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourcePorter.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/HitShape.h"
#include "engine/physics/RigidBody.h"

namespace kit_test {

/// Sets one serialized field, private ones too, as a scene file would.
template <class C>
void SetField(C& component, const std::string& name, engine::FieldValue value) {
    engine::FieldMap fields;
    fields.emplace_back(name, std::move(value));
    engine::FieldVisitor loader = engine::FieldVisitor::Loader(fields);
    component.VisitFields(loader);
}

/// A container with `slots` anchors one unit apart upwards, on a new object named `name`.
inline ResourceContainer& MakeContainer(const std::string& name, int slots, engine::Vector3 at = {}) {
    auto& object = engine::CreateObject(name);
    object.GetTransform().SetPosition(at);
    auto& container = object.AddComponent<ResourceContainer>();
    for (int i = 0; i < slots; ++i) {
        auto& slot = engine::CreateObject(name + " slot " + std::to_string(i));
        slot.GetTransform().SetParent(&object.GetTransform(), false);
        slot.GetTransform().SetLocalPosition({0, static_cast<float>(i), 0});
        container.Container.emplace_back(&slot.GetTransform());
    }
    return container;
}

inline Resource& MakeItem(const std::string& tag, engine::Vector3 at = {}) {
    auto& object = engine::CreateObject("item " + tag);
    object.GetTransform().SetPosition(at);
    auto& item = object.AddComponent<Resource>();
    item.Tag = tag;
    return item;
}

/// Fills `container` with items of the kinds in `tags`, bottom first, each in place at once.
inline void Fill(ResourceContainer& container, const std::vector<std::string>& tags) {
    for (const std::string& tag : tags) {
        Resource& item = MakeItem(tag);
        container.AddResource(item);
        item.GetTransform().SetLocalPosition({0, 0, 0});
    }
}

/// A carrier: a kinematic body with a unit box and a porter whose container has `slots` slots.
inline ResourcePorter& MakeCarrier(const std::string& name, int slots, engine::Vector3 at,
                                   std::string tag = "") {
    ResourceContainer& container = MakeContainer(name, slots, at);
    engine::SceneObject& object = container.Owner();
    object.AddComponent<engine::RigidBody>().SetKinematic(true);
    object.AddComponent<engine::BoxHitShape>();
    auto& porter = object.AddComponent<ResourcePorter>();
    porter.SetPorterTag(std::move(tag));
    SetField(porter, "_container", engine::ObjectLink{&container});
    return porter;
}

/// The pitches of the sounds played while it lives.
class Sounds {
public:
    Sounds() {
        _id = engine::AudioManager::Current().AddPlayListener(
            [this](const engine::AudioPlayRecord& play) { Pitches.push_back(play.Pitch); });
    }
    Sounds(const Sounds&) = delete;
    Sounds& operator=(const Sounds&) = delete;
    std::vector<float> Pitches;

private:
    engine::Connection _id;
};

inline std::unique_ptr<engine::AudioClip> MakeClip() {
    return std::make_unique<engine::AudioClip>("stack", std::vector<std::int16_t>(441, 0), 1, 44100);
}

}  // namespace kit_test
