/*
 * Turns paths under the asset folder into loaded objects and keeps them, so asking again for the
 * same path gives the same object. Load normalises the path with Key and looks in _assets; on a
 * miss LoadFile picks a loader by extension, and JSON files go on to LoadJsonAsset, which picks a
 * reader by "type". Readers fetch linked assets by calling Load again, so loads nest, and _loading
 * records the chain to detect cycles. An asset enters _assets only once it is completely read.
 * Readers report bad data as an AssetError with the file and the JSON path.
 */
#include "engine/assets/AssetDatabase.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationAsset.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/detail/JsonFile.h"
#include "engine/assets/detail/ObjectReader.h"
#include "engine/assets/detail/RootedPath.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteSheet.h"

namespace engine {
namespace {

using detail::Json;
using detail::Member;

// The engine's procedural meshes, which have no file: "builtin:Box".
constexpr std::string_view BuiltinMeshPrefix = "builtin:";

// Lower-cases the extension so that "Icon.PNG" is treated as ".png". The lambda takes unsigned
// char because tolower is undefined for negative char values.
std::string Extension(const std::string& key) {
    std::string ext = std::filesystem::path(key).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// LoadFolder uses this to pass over files that LoadFile would refuse, so the list must match the
// extensions handled there; a kind added in one place only is either skipped or throws.
bool IsAssetFile(const std::string& key) {
    const std::string ext = Extension(key);
    return ext == ".json" || ext == ".wav" || ext == ".ogg" || ext == ".png" || ext == ".ttf" ||
           ext == ".otf";
}

// Asset files hold no objects, so "$ref" has nothing to point at; "$asset" loads through the database.
class AssetReferences final : public detail::ReferenceResolver {
public:
    // Keeps the file name for error messages and a reference to the database, which must outlive
    // this resolver.
    AssetReferences(std::string file, AssetDatabase& assets) : _file(std::move(file)), _assets(assets) {}
    Object* ResolveRef(const std::string& id, const std::string*, const std::string& path) override {
        throw AssetError(_file, path, "an asset file has no objects for \"$ref\": \"" + id + "\" to name");
    }
    // A failure in the linked asset is reported again under the file and path that hold the link.
    // Over nested links the messages join up, so the final text leads from the outermost file to
    // the actual cause.
    Object* ResolveAsset(const std::string& assetPath, const std::string& path) override {
        try {
            return &_assets.Load(assetPath);
        } catch (const std::exception& error) {
            throw AssetError(_file, path, "cannot load the asset \"" + assetPath + "\": " + error.what());
        }
    }

private:
    std::string _file;
    AssetDatabase& _assets;
};

// The result refers into the JSON value, so it is valid only while that document lives.
const std::string& StringAt(const std::string& file, const std::string& path, const Json& value) {
    if (!value.is_string())
        throw AssetError(file, path, "expected a string, got " + detail::KindOf(value));
    return value.get_ref<const std::string&>();
}

// The shader is looked up first because its declared properties decide how an array is read. The
// properties are optional; without them the material is returned as constructed.
std::unique_ptr<Material> ReadMaterial(const std::string& file, const Json& json, std::string name,
                                       detail::ReferenceResolver& references) {
    detail::CheckObject(file, "$", json, {"type", "shader", "properties"});
    if (!json.contains("shader"))
        throw AssetError(file, "$", "a material needs a \"shader\"");
    const std::string& shaderName = StringAt(file, "$.shader", json["shader"]);
    Ref<Shader> shader = Shader::Find(shaderName);
    if (!shader)
        throw AssetError(file, "$.shader", "no shader is named \"" + shaderName + "\"");
    auto material = std::make_unique<Material>(std::move(name), shader);
    if (!json.contains("properties"))
        return material;
    const Json& properties = json["properties"];
    if (!properties.is_object())
        throw AssetError(file, "$.properties", "expected an object, got " + detail::KindOf(properties));
    for (const auto& [key, value] : properties.items()) {
        const std::string path = Member("$.properties", key);
        const int id = PropertyToId(key);
        // Null when the shader declares no such property; the value is still set, and an array is
        // then taken as a colour.
        const ShaderPropertyInfo* declared = shader->FindProperty(id);
        if (value.is_number()) {
            material->SetFloat(id, value.get<float>());
        } else if (value.is_array()) {
            // The last element starts at 1, so a colour whose fourth value is not written stays
            // opaque. The declared type chooses the setter: [1, 0, 0, 1] becomes a Vector4 for a
            // Vector property and a Color for anything else.
            float f[4] = {0, 0, 0, 1};
            const bool vector = declared && declared->Type == MaterialPropertyType::Vector;
            detail::ReadFloats(file, path, value, f, 4, !vector);
            if (vector)
                material->SetVector(id, Vector4{f[0], f[1], f[2], f[3]});
            else
                material->SetColor(id, Color{f[0], f[1], f[2], f[3]});
        } else if (value.is_object() && value.contains("$asset")) {
            // Resolving the link loads the texture through the database, so materials naming the
            // same file share one Texture. A dynamic_cast of null gives null, so a value that is
            // no link and a link to another kind of asset both end in the error below.
            const FieldValue linked = detail::ToFieldValue(file, path, value, references);
            const auto* link = linked.As<ObjectLink>();
            auto* texture = dynamic_cast<Texture*>(link ? link->Target : nullptr);
            if (!texture)
                throw AssetError(file, path, "a texture property needs a texture (a .png file)");
            material->SetTexture(id, Ref<Texture>(texture));
        } else {
            throw AssetError(
                file, path,
                "expected a number, a colour [r, g, b, a] or a texture {\"$asset\": path}, got " +
                    detail::KindOf(value));
        }
    }
    return material;
}

// Loads the texture for a single sprite or a whole sheet. It goes through the database, which
// keeps the texture; the caller gets a reference, and a failed load is reported at "$.texture" of
// the file that asked for it.
Texture& SheetTexture(const std::string& file, const Json& json, AssetDatabase& assets) {
    if (!json.contains("texture"))
        throw AssetError(file, "$", "a sprite needs a \"texture\"");
    const std::string& texturePath = StringAt(file, "$.texture", json["texture"]);
    try {
        return assets.Load<Texture>(texturePath);
    } catch (const std::exception& error) {
        throw AssetError(file, "$.texture", "cannot load the asset \"" + texturePath + "\": " + error.what());
    }
}

// One sprite's settings at `path` (the file itself, or an entry of a sheet's "sprites").
std::unique_ptr<Sprite> ReadSpriteAt(const std::string& file, const std::string& path, const Json& json,
                                     std::string name, Texture& texture, bool ownFile) {
    // A sprite with its own file also carries "type" and "texture"; an entry of a sheet has
    // neither, since the sheet supplies the texture for all its sprites.
    if (ownFile)
        detail::CheckObject(file, path, json,
                            {"type", "texture", "rect", "border", "padding", "packingMode", "pixelsPerUnit"});
    else
        detail::CheckObject(file, path, json, {"rect", "border", "padding", "packingMode", "pixelsPerUnit"});
    const auto width = static_cast<float>(texture.Width()), height = static_cast<float>(texture.Height());
    // Without a "rect" the sprite covers the whole texture. The four values are x, y, width and
    // height in texture pixels.
    float rect[4] = {0, 0, width, height};
    if (json.contains("rect")) {
        detail::ReadFloats(file, Member(path, "rect"), json["rect"], rect, 4);
        // The condition states what is valid and negates it, so a NaN, which fails every
        // comparison, is refused too. On a 64 x 32 texture [32, 0, 32, 32] just fits, as 32 + 32 =
        // 64, while [40, 0, 32, 32] reaches 72 and throws.
        if (!(rect[0] >= 0 && rect[1] >= 0 && rect[2] >= 0 && rect[3] >= 0 && rect[0] + rect[2] <= width &&
              rect[1] + rect[3] <= height)) {
            throw AssetError(file, Member(path, "rect"),
                             "the sprite rectangle lies outside its " + std::to_string(texture.Width()) +
                                 " x " + std::to_string(texture.Height()) + " texture");
        }
    }
    float border[4] = {0, 0, 0, 0}, padding[4] = {0, 0, 0, 0};
    if (json.contains("border"))
        detail::ReadFloats(file, Member(path, "border"), json["border"], border, 4);
    if (json.contains("padding"))
        detail::ReadFloats(file, Member(path, "padding"), json["padding"], padding, 4);
    float pixelsPerUnit = 100;
    if (json.contains("pixelsPerUnit")) {
        if (!json["pixelsPerUnit"].is_number())
            throw AssetError(file, Member(path, "pixelsPerUnit"),
                             "expected a number, got " + detail::KindOf(json["pixelsPerUnit"]));
        pixelsPerUnit = json["pixelsPerUnit"].get<float>();
    }
    auto sprite = std::make_unique<Sprite>(std::move(name), Ref<Texture>(texture),
                                           Rect{rect[0], rect[1], rect[2], rect[3]}, pixelsPerUnit,
                                           Vector4{border[0], border[1], border[2], border[3]});
    sprite->SetPadding(Vector4{padding[0], padding[1], padding[2], padding[3]});
    if (json.contains("packingMode")) {
        const std::string& mode = StringAt(file, Member(path, "packingMode"), json["packingMode"]);
        // The parse result is empty for an unknown name, so it has to be tested before it is
        // dereferenced below.
        auto parsed = EnumParse<SpritePackingMode>(mode);
        if (!parsed)
            throw AssetError(file, Member(path, "packingMode"), "\"" + mode + "\" is not Tight or Rectangle");
        sprite->SetPackingMode(*parsed);
    }
    return sprite;
}

// A procedural mesh described by its shape and measures (docs/scene-format.md):
//   {"type": "engine::Mesh", "shape": "Plate", "size": [w, h, d], "corner": r, "bevel": b}
//   {"type": "engine::Mesh", "shape": "SoftShadow", "size": [w, h], "corner": r, "blur": b}
std::unique_ptr<Mesh> ReadMesh(const std::string& file, const Json& json, std::string name) {
    detail::CheckObject(file, "$", json, {"type", "shape", "size", "corner", "bevel", "blur"});
    if (!json.contains("shape") || !json.contains("size"))
        throw AssetError(file, "$", "a mesh needs a \"shape\" and a \"size\"");
    const std::string& shape = StringAt(file, "$.shape", json["shape"]);
    // Reads an optional measure: a missing key gives 0, while a value of the wrong type, a
    // negative or a non-finite one throws. The type is tested first so that the conversions to
    // double only see numbers.
    auto number = [&](const char* key) {
        float value = 0;
        if (json.contains(key)) {
            const Json& v = json[key];
            if (!v.is_number())
                throw AssetError(file, std::string("$.") + key,
                                 "expected a number >= 0, got " + detail::KindOf(v));
            if (!std::isfinite(v.get<double>()) || v.get<double>() < 0)
                throw AssetError(file, std::string("$.") + key, "expected a number >= 0, got " + v.dump());
            value = v.get<float>();
        }
        return value;
    };
    float size[3] = {0, 0, 0};
    std::unique_ptr<Mesh> mesh;
    // Each shape reads as many sizes as it has dimensions, three for a Plate and two for a
    // SoftShadow, and asks only for the measures it uses.
    if (shape == "Plate") {
        detail::ReadFloats(file, "$.size", json["size"], size, 3);
        mesh = primitives::CreatePlate({size[0], size[1], size[2]}, number("corner"), number("bevel"));
    } else if (shape == "SoftShadow") {
        detail::ReadFloats(file, "$.size", json["size"], size, 2);
        mesh = primitives::CreateSoftShadow({size[0], size[1]}, number("corner"), number("blur"));
    } else {
        throw AssetError(file, "$.shape", "no mesh shape \"" + shape + "\" (Plate, SoftShadow)");
    }
    // The primitives take no name, so the mesh receives its own here, after either branch.
    mesh->SetName(std::move(name));
    return mesh;
}

// The file itself is the sprite's settings, hence the path "$" and ownFile set to true.
std::unique_ptr<Sprite> ReadSprite(const std::string& file, const Json& json, std::string name,
                                   AssetDatabase& assets) {
    Texture& texture = SheetTexture(file, json, assets);
    return ReadSpriteAt(file, "$", json, std::move(name), texture, true);
}

std::unique_ptr<SpriteSheet> ReadSpriteSheet(const std::string& file, const Json& json, std::string name,
                                             AssetDatabase& assets) {
    detail::CheckObject(file, "$", json, {"type", "texture", "sprites"});
    // Tested before SheetTexture, whose own message for a missing texture speaks of a sprite
    // rather than a sheet.
    if (!json.contains("texture"))
        throw AssetError(file, "$", "a sprite sheet needs a \"texture\"");
    Texture& texture = SheetTexture(file, json, assets);
    auto sheet = std::make_unique<SpriteSheet>(std::move(name), Ref<Texture>(texture));
    if (!json.contains("sprites") || !json["sprites"].is_object())
        throw AssetError(file, "$.sprites", "a sprite sheet needs \"sprites\": {name: {rect, ...}}");
    // The JSON key becomes the sprite's name, which is the part after '#' when Load looks it up.
    // Each entry is read with its own path, so an error points at "$.sprites" and that name.
    for (const auto& [spriteName, value] : json["sprites"].items())
        sheet->Add(ReadSpriteAt(file, Member("$.sprites", spriteName), value, spriteName, texture, false));
    return sheet;
}

// Creates an object of any registered type and fills it from "fields". Only animation assets and
// data assets are accepted; for another type the new object is destroyed as the error leaves the
// function.
std::unique_ptr<Object> ReadDataAsset(const std::string& file, const Json& json, const std::string& type,
                                      std::string name, detail::ReferenceResolver& references) {
    detail::CheckObject(file, "$", json, {"type", "fields"});
    const TypeRegistry::Entry* entry = TypeRegistry::Find(type);
    if (!entry)
        throw AssetError(file, "$.type", "unknown type \"" + type + "\"");
    std::unique_ptr<Object> made = entry->Create();
    // Animation assets take this separate branch because they also record their file and check
    // themselves after loading. The cast pointer only borrows the object; made keeps ownership
    // until it is returned.
    if (auto* animation = dynamic_cast<AnimationAsset*>(made.get())) {
        animation->SetName(std::move(name));
        animation->SetFile(file);
        if (json.contains("fields")) {
            detail::LoadFields(file, "$.fields", json["fields"], references, type,
                               [&](FieldVisitor& visitor) { animation->VisitFields(visitor); });
        }
        // Runs after LoadFields because the checks need the links filled in, such as a state's
        // clip. It also runs when "fields" is absent, so an animator controller without states is
        // refused. The error from Validate knows only the JSON path; the file is added here.
        try {
            animation->Validate();
        } catch (const AnimationDataError& error) {
            throw AssetError(file, error.Path, error.what());
        }
        return made;
    }
    auto* asset = dynamic_cast<DataAsset*>(made.get());
    if (!asset)
        throw AssetError(file, "$.type", type + " is not a data-asset type");
    asset->SetName(std::move(name));
    if (json.contains("fields")) {
        detail::LoadFields(file, "$.fields", json["fields"], references, type,
                           [&](FieldVisitor& visitor) { asset->VisitFields(visitor); });
    }
    return made;
}

// The file of a sound clip or font asset, as a path under the root.
std::filesystem::path MediaFile(const std::string& file, const Json& json,
                                const std::filesystem::path& root) {
    // The "file" value is resolved from the asset root, not from the folder of the JSON file that
    // names it.
    detail::CheckObject(file, "$", json, {"type", "file"});
    if (!json.contains("file"))
        throw AssetError(file, "$", "expected a \"file\"");
    const std::string& media = StringAt(file, "$.file", json["file"]);
    const auto resolved = detail::ResolveUnderRoot(root, media);
    if (!resolved)
        throw AssetError(file, "$.file", "\"" + media + "\" is not a path under the asset folder");
    return *resolved;
}

}  // namespace

AssetDatabase::AssetDatabase() : _root(SCREW_ASSETS_DIR) {
    // Files name engine types too; registering here means no loader can miss them.
    RegisterEngineTypes();
}

AssetDatabase::~AssetDatabase() = default;

AssetDatabase& AssetDatabase::Current() {
    return Runtime::Current().Service<AssetDatabase>();
}

// Gives each file one spelling, so "ui/./icon.png" and "ui/old/../icon.png" both become
// "ui/icon.png" and share one entry. The work is purely textual and does not touch the disk.
std::string AssetDatabase::Key(std::string_view path, bool folder) const {
    std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
    // A trailing slash leaves an empty file name, so "ui/" is cut back to "ui" for a folder; for a
    // file it is refused below.
    if (folder && normal.filename().empty())
        normal = normal.parent_path();
    // After normalising, a ".." can only remain at the front, where it leads out of the root:
    // "a/../../b" becomes "../b". The empty test must come before the dereference of begin().
    if (path.empty() || normal.is_absolute() || normal.empty() || *normal.begin() == ".." ||
        normal.filename().empty()) {
        throw AssetError(std::string(path), "$", "not a file path under the asset folder");
    }
    return normal.generic_string();
}

// A path that Key refuses counts as not loaded instead of throwing. A "sheet.json#name" path gives
// false even when its sheet is loaded, because Load stores the sheet under the sheet's own key.
bool AssetDatabase::IsLoaded(std::string_view path) const {
    try {
        return _assets.contains(Key(path));
    } catch (const AssetError&) {
        return false;
    }
}

// Returns the stored object or loads it now; the database holds on to it, so the caller must not
// delete it. When loading fails this throws and stores nothing, so a later call tries the file
// again.
Object& AssetDatabase::Load(std::string_view path) {
    // "sheet.json#name": one sprite of a sprite sheet.
    if (const size_t hash = path.find('#'); hash != std::string_view::npos) {
        // Splits at the first '#', so the sheet path contains none and the recursive call takes
        // the ordinary route, with its cache and cycle check.
        const std::string_view sheetPath = path.substr(0, hash), spriteName = path.substr(hash + 1);
        auto* sheet = dynamic_cast<SpriteSheet*>(&Load(sheetPath));
        if (!sheet)
            throw AssetError((_root / Key(sheetPath)).string(), "$",
                             "not a sprite sheet, so it has no \"#" + std::string(spriteName) + "\"");
        Sprite* sprite = sheet->Find(spriteName);
        if (!sprite)
            throw AssetError((_root / Key(sheetPath)).string(), "$.sprites",
                             "no sprite is named \"" + std::string(spriteName) + "\"");
        return *sprite;
    }
    const std::string key = Key(path);
    if (auto it = _assets.find(key); it != _assets.end())
        return *it->second.Asset;
    // An asset still being read is not in _assets yet, so meeting its key in _loading means that
    // it links back to itself. With a.json linking b.json and b.json linking a.json, the message
    // reads "a.json -> b.json -> a.json"; files that led to a.json are left out, because the text
    // starts at the repeated key.
    if (std::find(_loading.begin(), _loading.end(), key) != _loading.end()) {
        std::string cycle;
        for (auto it = std::find(_loading.begin(), _loading.end(), key); it != _loading.end(); ++it)
            cycle += *it + " -> ";
        throw AssetError((_root / key).string(), "$", "reference cycle: " + cycle + key);
    }
    _loading.push_back(key);
    Entry entry;
    try {
        entry = LoadFile(key);
    } catch (...) {
        // The key has to go on failure too, or the next attempt to load this file would be
        // reported as a cycle.
        _loading.pop_back();
        throw;
    }
    _loading.pop_back();
    // Taken before the entry is moved from. The object does not move with the entry, which only
    // points to it, so the reference stays valid.
    Object& asset = *entry.Asset;
    _assets.emplace(key, std::move(entry));
    return asset;
}

// Reads one asset without looking in the cache. In the result Asset points to the object, while
// Owned or Templates keeps it alive; a built-in mesh fills neither of the two.
AssetDatabase::Entry AssetDatabase::LoadFile(const std::string& key) {
    const std::string file = (_root / key).string();
    const std::string ext = Extension(key);
    Entry entry;
    // Handled before the path is resolved, as these names stand for no file: "builtin:Box" asks
    // Mesh for "Box".
    if (key.rfind(BuiltinMeshPrefix, 0) == 0) {
        entry.Asset = Mesh::Builtin(key.substr(BuiltinMeshPrefix.size())).TryGet();
        if (!entry.Asset)
            throw AssetError(key, "$", "no built-in mesh has that name (Box, Cylinder, Screw)");
        return entry;
    }
    // A symbolic link may lead out of the folder even where the key does not.
    const auto resolved = detail::ResolveUnderRoot(_root, key);
    if (!resolved)
        throw AssetError(file, "$", "leads outside the asset folder");
    const std::filesystem::path& path = *resolved;
    try {
        if (ext == ".json")
            return LoadJsonAsset(key, file, path);
        if (ext == ".wav" || ext == ".ogg") {
            entry.Owned = AudioClip::Load(path);
        } else if (ext == ".png") {
            entry.Owned = Texture::LoadPng(path.string());
        } else if (ext == ".ttf" || ext == ".otf") {
            entry.Owned = Font::Load(path.string());
        } else {
            throw AssetError(file, "$", "not a kind of asset file (.json, .wav, .ogg, .png, .ttf, .otf)");
        }
    } catch (const AssetError&) {
        // An AssetError already holds the precise file and JSON path, so it passes unchanged. The
        // clause below would reduce that path to "$".
        throw;
    } catch (const std::exception& error) {
        throw AssetError(file, "$", error.what());
    }
    // The name is the file name without folder and extension, "icon" for "ui/icon.png". JSON
    // assets have returned by now and get their names in their own readers.
    entry.Owned->SetName(std::filesystem::path(key).stem().string());
    entry.Asset = entry.Owned.get();
    return entry;
}

AssetDatabase::Entry AssetDatabase::LoadJsonAsset(const std::string& key, const std::string& file,
                                                  const std::filesystem::path& path) {
    const Json json = detail::ReadJsonFile(file, path);
    const std::string name = std::filesystem::path(key).stem().string();
    Entry entry;
    if (!json.is_object())
        throw AssetError(file, "$", "expected an object, got " + detail::KindOf(json));
    // The absence of "type" is what marks a template, so an asset file that omits it by mistake is
    // read as a scene object.
    if (!json.contains("type")) {
        // A template: one object with its children, in a scene of its own that never runs.
        entry.Templates = Scene::CreateHolder(name);
        detail::ObjectReader reader(file, *this);
        // The object belongs to the holder scene, so Asset stays valid only as long as the entry
        // keeps Templates; Owned remains empty.
        entry.Asset = &reader.CreateObject(json, "$", *entry.Templates, nullptr);
        reader.LoadFields();
        return entry;
    }
    const std::string& type = StringAt(file, "$.type", json["type"]);
    AssetReferences references(file, *this);
    // Types with a reader of their own are matched first; any other name goes to ReadDataAsset,
    // which looks it up in the type registry.
    if (type == TypeName<Material>()) {
        entry.Owned = ReadMaterial(file, json, name, references);
    } else if (type == TypeName<Mesh>()) {
        entry.Owned = ReadMesh(file, json, name);
    } else if (type == TypeName<Sprite>()) {
        entry.Owned = ReadSprite(file, json, name, *this);
    } else if (type == TypeName<SpriteSheet>()) {
        entry.Owned = ReadSpriteSheet(file, json, name, *this);
    } else if (type == TypeName<AudioClip>() || type == TypeName<Font>()) {
        // Called outside the try block so that its errors keep their own paths; only failures in
        // the media itself are reported at "$.file". The media is loaded directly and gets no
        // entry under its own path.
        const std::filesystem::path media = MediaFile(file, json, _root);
        try {
            if (type == TypeName<Font>())
                entry.Owned = Font::Load(media.string());
            else
                entry.Owned = AudioClip::Load(media);
        } catch (const std::exception& error) {
            throw AssetError(file, "$.file", error.what());
        }
        // The asset is named after the JSON file, not the media: "click.json" pointing to
        // "raw.wav" gives "click".
        entry.Owned->SetName(name);
    } else {
        entry.Owned = ReadDataAsset(file, json, type, name, references);
    }
    entry.Asset = entry.Owned.get();
    return entry;
}

// Loads the asset files directly inside the folder, without going into subfolders. With the error
// code passed in, a folder that cannot be opened gives an empty list. The first file that fails to
// load ends the call with its error, though those loaded before it stay in the database.
std::vector<Object*> AssetDatabase::LoadFolder(std::string_view folder) {
    const std::string key = Key(folder, true);
    std::error_code error;
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(_root / key, error)) {
        const std::string name = item.path().filename().string();
        if (item.is_regular_file(error) && IsAssetFile(name))
            names.push_back(name);
    }
    // Directory order is unspecified, so sorting makes the result repeatable. The comparison is
    // case-sensitive: "B.png" comes before "a.png".
    std::sort(names.begin(), names.end());
    std::vector<Object*> assets;
    assets.reserve(names.size());
    const std::string prefix = key + "/";
    for (const std::string& name : names)
        assets.push_back(&Load(prefix + name));
    return assets;
}

}  // namespace engine
