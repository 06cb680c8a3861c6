/*
 * Exercises the loader that turns scene JSON into live objects, from single field values up to
 * whole scenes swapped into a runtime. One group of tests builds into a holder scene that is never
 * run, then reads back the objects or the AssetError. Another hands a scene source to the runtime
 * and steps it before looking at the active scene. Fixture files are found under the asset root
 * set in the fixture's constructor. Partner::Created is shared by all instances, so a test that
 * counts creation steps zeroes it first.
 */
#include "engine/assets/SceneFile.h"

#include <gtest/gtest.h>

#include "TestTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/JsonValue.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

using assets_test::AllKinds;
using assets_test::Partner;

class SceneFileTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so _runtime already exists when the database is
    // asked for.
    SceneFileTest() { AssetDatabase::Current().SetRoot(SCREW_FIXTURES_DIR "/assets"); }

    // Builds into a scene that never runs: the loader alone is under test.
    std::unique_ptr<Scene> Build(const std::string& text) {
        // An AssetError from the build passes straight to the caller, and the unique_ptr then
        // frees the half-built scene.
        auto scene = Scene::CreateHolder("test");
        SceneFile::Build("test.json", text, *scene);
        return scene;
    }

    // A scene whose object "Subject" has an AllKinds component with the given fields.
    static std::string WithFields(const std::string& fields) {
        // The fields text is pasted in unescaped, so a caller passes finished JSON members such as
        // "Count": 42. Subject is the second object, which gives its component the path
        // $.objects[1].components[0], and the id "other" offers a target for references.
        return R"({"objects": [
            {"id": "other", "name": "Other", "components": [{"type": "assets_test::Partner"}]},
            {"name": "Subject", "components": [{"type": "assets_test::AllKinds", "fields": {)" +
               fields + "}}]}]}";
    }

    // The result lives inside the scene, so the scene must outlive it. Neither lookup is checked:
    // the text must have held Subject with its AllKinds.
    AllKinds& Subject(Scene& scene) { return *scene.FindObject("Subject")->GetComponent<AllKinds>(); }

    Runtime _runtime;
};

struct RoundTrip {
    const char* Field;
    const char* Value;  // as written in the file
    const char* Saved;  // as the component saves it again (references by name)
};

TEST_F(SceneFileTest, EveryFieldKindLoadsAndSavesBack) {
    // A value need not come back as it was written. Floats gain a decimal point (4 becomes 4.0),
    // map entries follow key order ("b", "a" becomes "a", "b", and Light precedes Dark as in the
    // enum), and references turn into the target's name.
    const RoundTrip cases[] = {
        {"Count", "42", "42"},
        {"Count", "-3", "-3"},
        {"Speed", "2.25", "2.25"},
        {"Speed", "4", "4.0"},
        {"Flag", "true", "true"},
        {"Label", R"("hello")", R"("hello")"},
        {"Tone", R"("Neon")", R"("Neon")"},
        {"Point", "[1, 2]", "[1.0,2.0]"},
        {"Offset", "[1, -2, 3.5]", "[1.0,-2.0,3.5]"},
        {"Tint", "[0.5, 0.25, 1, 0]", "[0.5,0.25,1.0,0.0]"},
        {"Turn", "[0, 0, 0, 1]", "[0.0,0.0,0.0,1.0]"},
        {"Numbers", "[3, 1, 2]", "[3,1,2]"},
        {"Numbers", "[]", "[]"},
        {"Words", R"(["a", "b c"])", R"(["a","b c"])"},
        {"Scores", R"({"b": 2, "a": 1})", R"({"a":1,"b":2})"},
        {"Weights", R"({"Dark": 0.5, "Light": 2})", R"({"Light":2.0,"Dark":0.5})"},
        {"Target", R"({"$ref": "other"})", R"("Other")"},
        {"Target", "null", "null"},
        {"Paint", R"({"$asset": "materials/red.json"})", R"("red")"},
        {"Clip", R"({"$asset": "sounds/beep.wav"})", R"("beep")"},
        {"Clip", R"({"$asset": "sounds/beep-clip.json"})", R"("beep-clip")"},
        {"MaybeList", "null", "null"},
        {"_secret", "5", "5"},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " = " + c.Value);
        std::string field = "\"";
        field.append(c.Field).append("\": ").append(c.Value);
        auto scene = Build(WithFields(field));
        FieldMap saved;
        FieldVisitor saver = FieldVisitor::Saver(saved);
        Subject(*scene).VisitFields(saver);
        const FieldValue all = std::move(saved);
        const FieldValue* value = all.Find(c.Field);
        // A fatal check, because value is dereferenced next; it ends the whole test, not just this
        // row.
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(ToJsonText(*value), c.Saved);
    }
}

TEST_F(SceneFileTest, FieldsLeftOutKeepTheDefaultsOfTheCode) {
    // Label is the one field listed, so the other checks read values set by the initializers in
    // AllKinds.
    auto scene = Build(WithFields(R"("Label": "set")"));
    const AllKinds& subject = Subject(*scene);
    EXPECT_EQ(subject.Label, "set");
    EXPECT_EQ(subject.Count, 7);
    EXPECT_FLOAT_EQ(subject.Speed, 1.5f);
    EXPECT_EQ(subject.Tint, Color::White());
    EXPECT_TRUE(subject.MaybeList) << "an unlisted callback-list field keeps the list the code made";
}

TEST_F(SceneFileTest, ObjectsReferencingEachOtherAreLinkedAndBindingsCallTheirTargets) {
    // Object a points at pb before pb has been read, and pb points back, so the links cannot all
    // be set while reading from top to bottom. The first listener gives an object id plus $type to
    // pick the component on it; the second names a component id directly.
    _runtime.LoadScene(SceneFile::FromText("pair.json", R"({"objects": [
        {"id": "a", "name": "A", "tag": "Player", "layer": 5,
         "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
         "components": [{"type": "assets_test::Partner", "id": "pa", "fields": {"Other": {"$ref": "pb"}}},
                        {"type": "assets_test::AllKinds", "fields": {
                            "OnFire": [{"target": {"$ref": "b", "$type": "assets_test::Partner"}, "method": "Ping"},
                                       {"target": {"$ref": "pa"}, "method": "Ping"}]}}],
         "children": [{"name": "Child", "active": false, "transform": {"position": [0, 1, 0]}}]},
        {"id": "b", "name": "B", "components": [{"type": "assets_test::Partner", "id": "pb", "enabled": false,
                                                 "fields": {"Other": {"$ref": "pa"}}}]}
    ]})"));
    // Zeroed between LoadScene and Step: the total of 2 checked below thus comes from the step
    // alone, not from loading or from earlier tests.
    Partner::Created = 0;
    _runtime.Step(1.0f / 60);

    Scene& scene = _runtime.ActiveScene();
    ASSERT_EQ(scene.Name(), "pair");
    SceneObject& a = *scene.FindObject("A");
    SceneObject& b = *scene.FindObject("B");
    Ref<Partner> pa = a.GetComponent<Partner>(), pb = b.GetComponent<Partner>();
    EXPECT_EQ(pa->Other, pb);
    EXPECT_EQ(pb->Other, pa);
    EXPECT_FALSE(pb->Enabled());
    EXPECT_EQ(Partner::Created, 2) << "creation steps ran at commit, once each";

    EXPECT_EQ(a.Tag(), "Player");
    EXPECT_EQ(a.Layer(), 5);
    EXPECT_EQ(a.GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
    EXPECT_NEAR(a.GetTransform().EulerAngles().y, 90, 1e-3);
    EXPECT_EQ(a.GetTransform().LocalScale(), (Vector3{2, 2, 2}));
    SceneObject* child = scene.FindObject("A/Child");
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->ActiveSelf());
    // Local y 1 is doubled by the parent's scale and raised by its position: 1 * 2 + 2 = 4. The
    // parent's turn about y leaves height alone.
    EXPECT_NEAR(child->GetTransform().Position().y, 4, 1e-4) << "children take local values under the parent";

    // pb is pinged although its component is disabled, so a binding does not depend on the enabled
    // state.
    a.GetComponent<AllKinds>()->OnFire.Invoke();
    EXPECT_EQ(pb->Pings, 1);
    EXPECT_EQ(pa->Pings, 1);
}

struct Refusal {
    std::string Text;
    std::string Message;  // the whole message, or its start when it ends in "..."
};

TEST_F(SceneFileTest, BadInputIsRefusedWithFileJsonPathAndReason) {
    // Path of the AllKinds component made by WithFields; rows that fail inside its fields start
    // their message with it.
    const std::string c = "test.json: $.objects[1].components[0]";
    // Rows run from broken text through scene structure and components to single field values. The
    // Speed row overflows a float, whose largest value is about 3.4e38. The last row nests 80
    // lists, past the limit of 64, and is reported at $ instead of at the Words field, because the
    // depth rule covers the text as a whole.
    const Refusal cases[] = {
        {R"({"objects": [)", "test.json: $: malformed JSON: ..."},
        {"", "test.json: $: malformed JSON: ..."},
        {"[]", "test.json: $: expected an object, got a list"},
        {R"({"objects": {}})", "test.json: $.objects: expected a list, got an object"},
        {R"({"objects": [], "extra": 1})", "test.json: $.extra: unknown key \"extra\""},
        {R"({"objects": [{"name": 3}]})", "test.json: $.objects[0].name: expected a name, got a number"},
        {R"({"objects": [{"layer": "Nowhere"}]})",
         "test.json: $.objects[0].layer: no layer is named \"Nowhere\""},
        {R"({"objects": [{"layer": 32}]})",
         "test.json: $.objects[0].layer: expected a layer name or a number from 0 to 31"},
        {R"({"objects": [{"transform": {"position": [1, 2]}}]})",
         "test.json: $.objects[0].transform.position: expected a list of 3 numbers, got a list"},
        {R"({"objects": [{"transform": {"scale": [1, 1e39, 1]}}]})",
         "test.json: $.objects[0].transform.scale[1]: the number 1e+39 is out of range"},
        {WithFields(R"("Speed": -1e39)"), c + ".fields.Speed: the number -1e+39 is out of range"},
        {R"({"objects": [{"components": [{"type": "engine::Camera", "fields": {"Orthographic": true, "OrthographicSize": 0}}]}]})",
         "test.json: $.objects[0].components[0].fields.OrthographicSize: OrthographicSize must be above 0"},
        {R"({"objects": [{"components": [{"type": "engine::Camera", "fields": {"FieldOfView": 0}}]}]})",
         "test.json: $.objects[0].components[0].fields.FieldOfView: FieldOfView must be above 0 and below "
         "180 degrees"},
        {R"({"objects": [{"components": [{"type": "engine::Camera", "fields": {"NearClip": 5, "FarClip": 5}}]}]})",
         "test.json: $.objects[0].components[0].fields.NearClip: NearClip and FarClip must differ"},
        {R"({"objects": [{"components": [{"type": "Nope"}]}]})",
         "test.json: $.objects[0].components[0].type: unknown type \"Nope\""},
        {R"({"objects": [{"components": [{"type": "assets_test::Settings"}]}]})",
         "test.json: $.objects[0].components[0].type: assets_test::Settings is not a component type"},
        {R"({"objects": [{"components": [{"type": "engine::Transform"}]}]})",
         "test.json: $.objects[0].components[0].type: a transform is given under \"transform\", not as a "
         "component"},
        {R"({"objects": [{"id": "x"}, {"id": "x"}]})",
         "test.json: $.objects[1].id: the id \"x\" is used twice"},
        {WithFields(R"("Nope": 1)"),
         c + ".fields.Nope: assets_test::AllKinds has no serialized field \"Nope\""},
        {WithFields(R"("Count": "many")"), c + ".fields.Count: expected a whole number, got string"},
        {WithFields(R"("Count": 1.5)"), c + ".fields.Count: expected a whole number, got number"},
        {WithFields(R"("Numbers": [1, "x"])"), c + ".fields.Numbers[1]: expected a whole number, got string"},
        {WithFields(R"("Scores": {"a": true})"), c + ".fields.Scores.a: expected a whole number, got bool"},
        {WithFields(R"("Tone": "Purple")"),
         c + ".fields.Tone: \"Purple\" is not a value of assets_test::Shade"},
        {WithFields(R"("Offset": [1, 2, "3"])"), c + ".fields.Offset: expected a number, got string"},
        {WithFields(R"("Target": {"$ref": "ghost"})"),
         c + ".fields.Target: no object or component has the id \"ghost\""},
        {WithFields(R"("Buddy": {"$ref": "other"})"),
         c + ".fields.Buddy: expected a reference to a assets_test::Partner, got Other "
             "(engine::SceneObject)"},
        {WithFields(R"("Buddy": {"$ref": "other", "$type": "assets_test::AllKinds"})"),
         c + ".fields.Buddy: the object \"other\" has no assets_test::AllKinds"},
        {WithFields(R"("Target": {"$ref": "other", "$kind": 1})"),
         c + ".fields.Target.$kind: unknown key \"$kind\""},
        {WithFields(R"("Paint": {"$asset": "materials/none.json"})"),
         c + ".fields.Paint: cannot load the asset \"materials/none.json\": ..."},
        {WithFields(R"("Paint": {"$asset": "../../secret.json"})"),
         c + ".fields.Paint: cannot load the asset \"../../secret.json\": ../../secret.json: $: not a file "
             "path under "
             "the asset folder"},
        {WithFields(R"("Paint": {"$asset": "sounds/beep.wav"})"),
         c + ".fields.Paint: expected a reference to a engine::Material, got beep (engine::AudioClip)"},
        {WithFields(R"("OnFire": [{"target": {"$ref": "other"}, "method": "Ping"}])"),
         c + ".fields.OnFire[0]: Other (engine::SceneObject) has no bindable method \"Ping\""},
        {WithFields(R"("OnFire": [{"method": "Ping"}])"),
         c + ".fields.OnFire[0]: a listener needs \"target\" and \"method\""},
        {WithFields(R"("Words": )" + std::string(80, '[') + std::string(80, ']')),
         "test.json: $: values are nested more than 64 deep"},
    };
    for (const Refusal& refusal : cases) {
        SCOPED_TRACE(refusal.Text);
        try {
            // A return from Build means the bad text was accepted. That failure is not fatal, so
            // the remaining rows still run, whereas an exception of another type escapes the catch
            // and ends the test.
            Build(refusal.Text);
            ADD_FAILURE() << "not refused";
        } catch (const AssetError& error) {
            const std::string& expected = refusal.Message;
            if (expected.ends_with("...")) {
                // Drops the three dots and compares the start, leaving the tail of the message
                // unchecked.
                EXPECT_TRUE(std::string(error.what()).starts_with(expected.substr(0, expected.size() - 3)))
                    << error.what();
            } else {
                EXPECT_EQ(error.what(), expected);
            }
        }
    }
}

TEST_F(SceneFileTest, ATemplateCycleIsRefusedNamingTheFiles) {
    try {
        // The scene needs loop-a, which needs loop-b, which needs loop-a again; the chain in the
        // message lists the first file twice to close the ring.
        Build(R"({"objects": [{"components": [{"type": "assets_test::Spawner",
                 "fields": {"Template": {"$asset": "templates/loop-a.json"}}}]}]})");
        ADD_FAILURE() << "not refused";
    } catch (const AssetError& error) {
        EXPECT_NE(std::string(error.what())
                      .find("reference cycle: templates/loop-a.json -> templates/loop-b.json -> "
                            "templates/loop-a.json"),
                  std::string::npos)
            << error.what();
        // The path names the field in the scene that started the chain, not a place inside either
        // template.
        EXPECT_EQ(error.Path(), "$.objects[0].components[0].fields.Template");
    }
    // Neither file may stay registered as loaded, or a later reference could receive an unfinished
    // template.
    EXPECT_FALSE(AssetDatabase::Current().IsLoaded("templates/loop-a.json"));
    EXPECT_FALSE(AssetDatabase::Current().IsLoaded("templates/loop-b.json"));
}

TEST_F(SceneFileTest, ARefusedSceneLeavesTheRunningSceneAsItWas) {
    _runtime.LoadScene(SceneFile::FromText("good.json", R"({"objects": [{"name": "Keeper"}]})"));
    _runtime.Step(1.0f / 60);
    SceneObject* keeper = _runtime.ActiveScene().FindObject("Keeper");
    ASSERT_NE(keeper, nullptr);

    // Capture starts after the good scene is running, so the single error expected below belongs
    // to the refused one.
    LogCapture log;
    Partner::Created = 0;
    // The first objects are fine; the fault comes late, after they exist.
    _runtime.LoadScene(SceneFile::FromText("late-fault.json", R"({"objects": [
        {"name": "New", "components": [{"type": "assets_test::Partner"}]},
        {"name": "Bad", "components": [{"type": "assets_test::Partner", "fields": {"Other": {"$ref": "none"}}}]}]})"));
    // The bad scene does not throw out of the runtime: the refusal arrives as one logged error and
    // the step completes.
    _runtime.Step(1.0f / 60);

    EXPECT_EQ(_runtime.ActiveScene().Name(), "good");
    // Equal pointers show that Keeper was not rebuilt, which a name check alone would miss.
    EXPECT_EQ(_runtime.ActiveScene().FindObject("Keeper"), keeper);
    EXPECT_TRUE(keeper->IsAlive());
    EXPECT_EQ(Partner::Created, 0) << "nothing of the refused scene ran";
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("late-fault.json: $.objects[1].components[0].fields.Other: no object or "
                                   "component has the id \"none\""),
              std::string::npos)
        << log.Errors()[0];
}

TEST_F(SceneFileTest, NestingIsCountedOutsideStringsOnly) {
    // Brackets and escaped quotes inside a name are text, not nesting.
    const std::string name = std::string(100, '[') + R"(\"{{)" + std::string(100, '{');
    auto scene = Build(R"({"objects": [{"name": ")" + name + R"("}]})");
    // The search uses a bare quote, since reading the JSON removes the backslash.
    EXPECT_NE(scene->FindObject(std::string(100, '[') + "\"{{" + std::string(100, '{')), nullptr);

    // At 100000 levels a reader that recursed first and checked later could exhaust the stack, so
    // the limit has to act before such a descent.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    try {
        Build(R"({"objects": )" + deep + "}");
        ADD_FAILURE() << "not refused";
    } catch (const AssetError& error) {
        EXPECT_EQ(error.Reason(), "values are nested more than 64 deep");
    }
}

TEST_F(SceneFileTest, AMissingFileIsRefusedWhenTheSceneLoads) {
    // Load returns normally although the file is absent: the source takes its name from the file
    // name without extension, and the error surfaces once Build runs.
    const SceneSource source = SceneFile::Load(SCREW_FIXTURES_DIR "/assets/scenes/missing.json");
    EXPECT_EQ(source.Name, "missing");
    auto scene = Scene::CreateHolder("trial");
    try {
        source.Build(*scene);
        ADD_FAILURE() << "not refused";
    } catch (const AssetError& error) {
        EXPECT_EQ(error.Reason(), "no such file");
        EXPECT_EQ(error.Path(), "$");
        EXPECT_TRUE(error.File().ends_with("scenes/missing.json"));
    }
    EXPECT_TRUE(scene->Objects().empty());
}

}  // namespace
}  // namespace engine
