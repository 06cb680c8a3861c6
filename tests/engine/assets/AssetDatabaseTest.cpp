/*
 * Loads assets of many kinds through the one current AssetDatabase and checks their values, their
 * identity and the exact text of each refusal. The fixture sets the root to the shared fixture
 * folder, and keys are paths below it, with "#name" picking a sprite from a sheet and "builtin:"
 * naming a mesh that has no file. Sharing is tested by comparing addresses, so the same asset
 * reached by two routes must be one object. Some tests write files of their own, load them and
 * delete them again, and one moves the root to a temporary folder.
 */
#include "engine/assets/AssetDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteSheet.h"

namespace engine {
namespace {

using assets_test::Partner;

class AssetDatabaseTest : public ::testing::Test {
protected:
    AssetDatabaseTest() : _assets(AssetDatabase::Current()) { _assets.SetRoot(SCREW_FIXTURES_DIR "/assets"); }
    Runtime _runtime;
    AssetDatabase& _assets;
};

TEST_F(AssetDatabaseTest, ATemplateCopiedThreeTimesGivesThreeIndependentLinkedCopies) {
    // The counter is static and outlives a single test, so it is reset before anything is counted.
    Partner::Created = 0;
    SceneObject& screw = _assets.Load<SceneObject>("templates/screw.json");
    // The leading "./" is a different spelling of the same path, so equal addresses show that the
    // key is normalised before the lookup.
    EXPECT_EQ(&_assets.Load<SceneObject>("./templates/screw.json"), &screw) << "loaded once, by path";
    EXPECT_EQ(Partner::Created, 0) << "a template's components take no steps";
    EXPECT_EQ(screw.Tag(), "Screw");

    std::vector<SceneObject*> copies;
    copies.reserve(3);
    for (int i = 0; i < 3; ++i)
        copies.push_back(&Instantiate(screw, Vector3{static_cast<float>(i), 0, 0}, Quaternion()));
    // Three copies of a root and its child, with one Partner on each, give 3 x 2 = 6. The template
    // itself still adds nothing.
    EXPECT_EQ(Partner::Created, 6) << "each copy runs the creation steps of its two components";

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        SceneObject& copy = *copies[static_cast<size_t>(i)];
        EXPECT_EQ(&copy.GetScene(), &_runtime.ActiveScene());
        EXPECT_EQ(copy.Name(), "Screw");
        EXPECT_EQ(copy.GetTransform().Position(), (Vector3{static_cast<float>(i), 0, 0}));
        // Fatal, because GetChild(0) below needs the child to exist.
        ASSERT_EQ(copy.GetTransform().ChildCount(), 1);
        SceneObject& head = copy.GetTransform().GetChild(0).Owner();
        Ref<Partner> rootPartner = copy.GetComponent<Partner>(), headPartner = head.GetComponent<Partner>();
        EXPECT_EQ(rootPartner->Other, headPartner) << "references inside the template point into the copy";
        EXPECT_EQ(headPartner->Other, rootPartner);
    }
    // The checks in the loop compare partners within a copy. This one compares across copies, so
    // that two copies cannot end up sharing one head.
    EXPECT_NE(copies[0]->GetComponent<Partner>()->Other, copies[1]->GetComponent<Partner>()->Other);
    // Copying must leave the template's own links alone, or the next copy would be made from a
    // template that points into an earlier one.
    EXPECT_EQ(screw.GetComponent<Partner>()->Other,
              screw.GetTransform().GetChild(0).Owner().GetComponent<Partner>());
}

TEST_F(AssetDatabaseTest, MaterialsSpritesClipsAndMeshesLoadWithTheirValues) {
    Material& red = _assets.Load<Material>("materials/red.json");
    // The name is the file name without folder or extension, as with "beep-clip" and
    // "generated-plate" below.
    EXPECT_EQ(red.Name(), "red");
    EXPECT_EQ(red.GetShader()->Name(), "Lit");
    EXPECT_EQ(red.GetColor("_Color"), (Color{1, 0, 0, 1})) << "a colour without alpha is opaque";
    EXPECT_EQ(red.GetColor("_EmissionColor"), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_FLOAT_EQ(red.GetFloat("_Glossiness"), 0.25f);
    Texture& atlas = _assets.Load<Texture>("textures/atlas.png");
    // The texture that the material file refers to and the one loaded by path are the same object,
    // so a reference inside a file goes through the same cache.
    EXPECT_EQ(red.GetTexture("_MainTex").Raw(), &atlas);
    EXPECT_EQ(atlas.Width(), 4);

    Sprite& button = _assets.Load<Sprite>("textures/button.json");
    EXPECT_EQ(button.Texture().Raw(), &atlas);
    EXPECT_EQ(button.Rect(), (Rect{1, 0, 2, 2}));
    EXPECT_EQ(button.Border(), (Vector4{1, 0, 1, 0}));
    EXPECT_EQ(button.Padding(), (Vector4{0, 1, 0, 1}));
    EXPECT_EQ(button.PackingMode(), SpritePackingMode::Rectangle);
    EXPECT_FLOAT_EQ(button.PixelsPerUnit(), 50);

    AudioClip& beep = _assets.Load<AudioClip>("sounds/beep-clip.json");
    // The clip is named after its description file.
    EXPECT_EQ(beep.Name(), "beep-clip");
    EXPECT_EQ(beep.SampleRate(), 8000);
    // At 8000 frames a second, 100 frames last 12.5 ms.
    EXPECT_EQ(beep.FrameCount(), 100);

    // This key is no path under the root. It must give the very mesh that Mesh::Builtin returns,
    // not a second one.
    EXPECT_EQ(&_assets.Load<Mesh>("builtin:Box"), Mesh::Builtin("Box").Raw());
    {
        const std::filesystem::path file =
            std::filesystem::path(SCREW_FIXTURES_DIR) / "assets" / "scenes" / "generated-plate.json";
        // The stream is a temporary, destroyed at the end of the statement, so the text is flushed
        // and the file closed before Load reads it.
        std::ofstream(file)
            << R"({"type": "engine::Mesh", "shape": "Plate", "size": [2, 3, 0.2], "corner": 0.2})";
        const Mesh& plate = _assets.Load<Mesh>("scenes/generated-plate.json");
        EXPECT_EQ(plate.Name(), "generated-plate");
        // The size is 3 along y and the plate is centred on its origin, so its top lies at 3 / 2 =
        // 1.5.
        EXPECT_NEAR(plate.BoundsMax().y, 1.5f, 1e-5f);
        std::filesystem::remove(file);
    }
}

TEST_F(AssetDatabaseTest, SpriteSheetsNameSpritesOnOneTexture) {
    // The part after "#" picks one sprite by name, and the sprite takes that name instead of the
    // file's.
    Sprite& right = _assets.Load<Sprite>("textures/sheet.json#right");
    EXPECT_EQ(right.Name(), "right");
    EXPECT_EQ(right.Texture().Raw(), &_assets.Load<Texture>("textures/atlas.png"));
    EXPECT_EQ(right.Rect(), (Rect{2, 0, 2, 2}));
    EXPECT_EQ(right.Border(), (Vector4{1, 0, 0, 0}));
    EXPECT_EQ(right.PackingMode(), SpritePackingMode::Rectangle);
    EXPECT_FLOAT_EQ(right.PixelsPerUnit(), 50);
    // The two sprites split the 4 x 2 atlas into halves: left starts at x = 0 and right at x = 2,
    // each 2 x 2.
    EXPECT_EQ(_assets.Load<Sprite>("textures/sheet.json#left").Rect(), (Rect{0, 0, 2, 2}));
    EXPECT_EQ(_assets.Load<SpriteSheet>("textures/sheet.json").Sprites().size(), 2u);

    // Built with filesystem joins, since the message is compared whole, including the full path of
    // the sheet.
    const std::string sheet =
        (std::filesystem::path(SCREW_FIXTURES_DIR) / "assets" / "textures" / "sheet.json").string();
    try {
        _assets.Load("textures/sheet.json#middle");
        ADD_FAILURE() << "not refused";
    } catch (const AssetError& error) {
        EXPECT_EQ(error.what(), sheet + ": $.sprites: no sprite is named \"middle\"");
    }
    // The file exists and loads without the fragment, as an earlier test shows, so it is the
    // "#left" that gets it refused.
    EXPECT_THROW(_assets.Load("textures/button.json#left"), AssetError) << "not a sheet";
}

// One file to write and the refusal it must cause. A Message that ends in "..." gives only the
// beginning of the expected text.
struct AssetRefusal {
    const char* File;  // written under the fixture folder's scenes/ for the test
    const char* Text;
    const char* Message;  // after "<root>/scenes/<file>: "
};

TEST_F(AssetDatabaseTest, BadAssetFilesAreRefusedAndNotCached) {
    // Each message starts with the JSON path of the faulty value, down to nested ones such as the
    // child component of the template. The rectangle cases are off by one: x 3 plus width 2
    // reaches 5 in a texture 4 wide, and height 3 exceeds its 2 rows.
    const AssetRefusal cases[] = {
        {"no-shader.json", R"({"type": "engine::Material", "shader": "Nope"})",
         "$.shader: no shader is named \"Nope\""},
        {"bad-colour.json",
         R"({"type": "engine::Material", "shader": "Lit", "properties": {"_Color": [1, 0]}})",
         "$.properties._Color: expected a list of 3 or 4 numbers, got a list"},
        {"bad-texture.json",
         R"({"type": "engine::Material", "shader": "Lit", "properties": {"_MainTex": {"$asset": "sounds/beep.wav"}}})",
         "$.properties._MainTex: a texture property needs a texture (a .png file)"},
        {"bad-mode.json",
         R"({"type": "engine::Sprite", "texture": "textures/atlas.png", "packingMode": "Loose"})",
         "$.packingMode: \"Loose\" is not Tight or Rectangle"},
        {"outside.json",
         R"({"type": "engine::Sprite", "texture": "textures/atlas.png", "rect": [3, 0, 2, 2]})",
         "$.rect: the sprite rectangle lies outside its 4 x 2 texture"},
        {"sheet-no-texture.json", R"({"type": "engine::SpriteSheet", "sprites": {}})",
         "$: a sprite sheet needs a \"texture\""},
        {"sheet-outside.json",
         R"({"type": "engine::SpriteSheet", "texture": "textures/atlas.png", "sprites": {"a": {"rect": [0, 0, 2, 3]}}})",
         "$.sprites.a.rect: the sprite rectangle lies outside its 4 x 2 texture"},
        {"no-clip.json", R"({"type": "engine::AudioClip", "file": "sounds/none.wav"})", "$.file: ..."},
        {"data-field.json", R"({"type": "assets_test::Settings", "fields": {"Level": "high"}})",
         "$.fields.Level: expected a whole number, got string"},
        {"data-ref.json", R"({"type": "assets_test::Settings", "fields": {"Level": {"$ref": "x"}}})",
         "$.fields.Level: an asset file has no objects for \"$ref\": \"x\" to name"},
        {"not-data.json", R"({"type": "assets_test::Partner"})",
         "$.type: assets_test::Partner is not a data-asset type"},
        {"unknown.json", R"({"type": "Nope"})", "$.type: unknown type \"Nope\""},
        {"bad-shape.json", R"({"type": "engine::Mesh", "shape": "Teapot", "size": [1, 1, 1]})",
         "$.shape: no mesh shape \"Teapot\" (Plate, SoftShadow)"},
        {"bad-corner.json", R"({"type": "engine::Mesh", "shape": "Plate", "size": [1, 1, 1], "corner": -1})",
         "$.corner: expected a number >= 0, got -1"},
        {"no-size.json", R"({"type": "engine::Mesh", "shape": "Plate"})",
         "$: a mesh needs a \"shape\" and a \"size\""},
        {"bad-template.json",
         R"({"name": "T", "children": [{"name": "C", "components": [{"type": "Nope"}]}]})",
         "$.children[0].components[0].type: unknown type \"Nope\""},
    };
    const std::filesystem::path folder = std::filesystem::path(SCREW_FIXTURES_DIR) / "assets" / "scenes";
    for (const AssetRefusal& c : cases) {
        SCOPED_TRACE(c.File);
        // The prefix keeps these files apart from the fixture scenes in the same folder, which the
        // removal below must not touch.
        const std::filesystem::path path = folder / ("generated-" + std::string(c.File));
        { std::ofstream(path) << c.Text; }
        // The key is relative to the root, while the error message carries the full path, so both
        // forms are needed.
        const std::string key = "scenes/generated-" + std::string(c.File);
        try {
            _assets.Load(key);
            ADD_FAILURE() << "not refused";
        } catch (const AssetError& error) {
            const std::string expected = path.string() + ": " + c.Message;
            // Cutting the three dots leaves a prefix to compare. It is used for the missing sound
            // file, where the message after "$.file: " is left open.
            if (expected.ends_with("..."))
                EXPECT_TRUE(std::string(error.what()).starts_with(expected.substr(0, expected.size() - 3)))
                    << error.what();
            else
                EXPECT_EQ(error.what(), expected);
        }
        // A refused load must leave no entry behind under its key, not even a partly filled one.
        EXPECT_FALSE(_assets.IsLoaded(key));
        std::filesystem::remove(path);
    }
}

TEST_F(AssetDatabaseTest, PathsThatLeadOutOfTheFolderAreRefusedUnread) {
    const auto root = std::filesystem::temp_directory_path() /
                      ("asset-root-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // This file is a sibling of the root, and its path begins with the root's full text. A check
    // that only compared leading characters would take it for a file inside.
    const auto outside = root.string() + "-outside.json";
    std::filesystem::create_directories(root / "sounds");
    { std::ofstream(outside) << "secret text"; }
    // The link's own path lies under the root and only its target does not, so the refusal depends
    // on following the link.
    std::filesystem::create_symlink(outside, root / "escape.json");
    std::filesystem::create_symlink(outside, root / "sounds" / "escape.wav");
    { std::ofstream(root / "clip.json") << R"({"type": "engine::AudioClip", "file": "sounds/escape.wav"})"; }
    // Replaces the fixture root that the constructor set, so the keys below resolve in the
    // temporary folder.
    _assets.SetRoot(root);
    struct Case {
        const char* Key;
        std::string Message;
    };
    // The first two name a link directly. The third reaches one through a clip's "file" field, so
    // the error names clip.json and that field, not the link's full path.
    const Case cases[] = {
        {"escape.json", (root / "escape.json").string() + ": $: leads outside the asset folder"},
        {"sounds/escape.wav", (root / "sounds/escape.wav").string() + ": $: leads outside the asset folder"},
        {"clip.json", (root / "clip.json").string() +
                          ": $.file: \"sounds/escape.wav\" is not a path under the asset folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        try {
            _assets.Load(c.Key);
            ADD_FAILURE() << "not refused";
        } catch (const AssetError& error) {
            EXPECT_EQ(error.what(), c.Message);
        }
    }
    // remove_all deletes the links themselves and does not follow them, so their target needs its
    // own removal.
    std::filesystem::remove_all(root);
    std::filesystem::remove(outside);
}

}  // namespace
}  // namespace engine
