#include "engine/assets/EngineTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonValue.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// Moves every plain number and flag off its default, so that a field the loader skipped or
// mixed up with another shows; references and assets stay absent.
void Perturb(FieldValue& value) {
    if (auto* flag = std::get_if<bool>(&value.Data)) {
        *flag = !*flag;
    } else if (auto* number = std::get_if<double>(&value.Data)) {
        // Toward the middle, so that a field kept within 0..1 (an alpha) stays in its range.
        *number = static_cast<float>(*number >= 1 ? *number - 0.25 : *number + 0.25);  // single precision
    } else if (auto* map = std::get_if<FieldMap>(&value.Data)) {
        for (auto& [name, field] : *map)
            Perturb(field);
    }
}

FieldMap SavedFields(Component& component) {
    FieldMap fields;
    FieldVisitor saver = FieldVisitor::Saver(fields);
    component.VisitFields(saver);
    return fields;
}

// The component of `type` on the only object of a scene built from a file naming `fields`.
// Transforms are written under "transform", other components in the list.
Component& Loaded(Scene& scene, const std::string& type, bool transform, const FieldMap& fields) {
    const std::string component =
        R"({"type": ")" + type + R"(", "fields": )" + ToJsonText(FieldValue(fields)) + "}";
    const std::string text =
        R"({"objects": [{"name": "Subject", )" +
        (transform ? R"("transform": )" + component : R"("components": [)" + component + "]") + "}]}";
    SceneFile::Build("round-trip.json", text, scene);
    if (transform)
        return scene.FindObject("Subject")->GetTransform();
    const TypeRegistry::Entry* wanted = TypeRegistry::Find(type);
    for (const auto& component : scene.FindObject("Subject")->Components()) {
        Component& candidate = *component;
        if (TypeRegistry::Find(typeid(candidate)) == wanted)
            return candidate;
    }
    throw std::logic_error(type + " was not created");
}

TEST(EngineTypesTest, EveryRegisteredComponentTypeRoundTripsItsFieldsThroughTheSceneFormat) {
    Runtime runtime;
    AssetDatabase::Current().SetRoot(SCREW_FIXTURES_DIR "/assets");
    RegisterEngineTypes();
    int checked = 0;
    for (const TypeRegistry::Entry& entry : TypeRegistry::Entries()) {
        std::unique_ptr<Object> made = entry.Create();
        auto* fresh = dynamic_cast<Component*>(made.get());
        if (!fresh)
            continue;  // a data asset
        SCOPED_TRACE(entry.Name);
        FieldValue written = SavedFields(*fresh);
        Perturb(written);
        auto scene = Scene::CreateHolder("round-trip");
        const bool transform = dynamic_cast<Transform*>(fresh) != nullptr;
        Component& loaded = Loaded(*scene, entry.Name, transform, std::get<FieldMap>(written.Data));
        EXPECT_EQ(ToJsonText(FieldValue(SavedFields(loaded))), ToJsonText(written));
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace engine
