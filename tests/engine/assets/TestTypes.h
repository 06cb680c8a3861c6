/*
 * Supplies small components and data assets that cover the loader's cases: mutual references, many
 * kinds of field, a template reference, an asset subtype and an unrelated asset. Types with fields
 * list them in VisitFields, whose string names are the keys in the JSON files, while member
 * initializers supply what a file leaves out.
 */
#pragma once
// Component and data-asset types that the asset tests' files name.

#include <map>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace assets_test {

// Weights is keyed by this enum, so the order here is the order in which its entries are saved.
enum class Shade { Light, Dark, Neon };

class Partner : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(Partner)
    engine::Ref<Partner> Other;
    int Pings = 0;
    static inline int Created = 0;  // creation steps run, over all instances
    void Ping() { ++Pings; }
    void VisitFields(engine::FieldVisitor& v) override {
        v("Other", Other);
        v("Pings", Pings);
    }

protected:
    void OnCreate() override { ++Created; }
};

/// One serialized field of every kind.
class AllKinds : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(AllKinds)
    int Count = 7;
    float Speed = 1.5f;
    bool Flag = false;
    std::string Label = "default";
    Shade Tone = Shade::Light;
    engine::Vector2 Point;
    engine::Vector3 Offset;
    engine::Color Tint = engine::Color::White();
    engine::Quaternion Turn;
    std::vector<int> Numbers;
    std::vector<std::string> Words;
    std::map<std::string, int> Scores;
    std::map<Shade, float> Weights;
    engine::Ref<engine::SceneObject> Target;
    engine::Ref<Partner> Buddy;
    engine::Ref<engine::Material> Paint;
    engine::Ref<engine::AudioClip> Clip;
    engine::CallbackList<> OnFire;
    // Starts out non-null, so a test can tell a field the file omits from one it sets to null.
    engine::CallbackListField<> MaybeList = engine::MakeCallbackList<>();
    int Secret() const { return _secret; }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    int _secret = 0;
};

class Spawner : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(Spawner)
    engine::Ref<engine::SceneObject> Template;
    void VisitFields(engine::FieldVisitor& v) override { v("Template", Template); }
};

class Settings : public engine::DataAsset {
public:
    ENGINE_OBJECT_TYPE(Settings)
    int Level = 0;
    void VisitFields(engine::FieldVisitor& v) override { v("Level", Level); }
};

class SpecialSettings : public Settings {
public:
    ENGINE_OBJECT_TYPE(SpecialSettings)
    std::string Extra;
    void VisitFields(engine::FieldVisitor& v) override {
        // Without this call the inherited Level would be neither loaded nor saved for the subtype.
        Settings::VisitFields(v);
        v("Extra", Extra);
    }
};

// Derives from DataAsset but not from Settings, so loading by Settings must pass over it.
class OtherAsset : public engine::DataAsset {
public:
    ENGINE_OBJECT_TYPE(OtherAsset)
};

}  // namespace assets_test
