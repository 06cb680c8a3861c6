/*
 * Builds scene objects from JSON in two steps that share `_ids` and `_pending`. The tree walk in
 * CreateObject settles an object's transform, parents it, attaches its components and then
 * descends into its children, recording ids and queueing each "fields" block on the way.
 * LoadFields then drains the queue with the reader itself as the resolver, so references are
 * looked up only once the ids are known. The queue holds raw pointers to components and JSON
 * values, so both must stay in place until LoadFields has run.
 */
#include "engine/assets/detail/ObjectReader.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine::detail {
namespace {

// Returns a reference into the JSON value rather than a copy, so the result is valid only while
// that value lives and is unchanged.
const std::string& RequireString(const std::string& file, const std::string& path, const Json& value,
                                 std::string_view what) {
    if (!value.is_string())
        throw AssetError(file, path, "expected " + std::string(what) + ", got " + KindOf(value));
    return value.get_ref<const std::string&>();
}

const Json& RequireList(const std::string& file, const std::string& path, const Json& value) {
    if (!value.is_array())
        throw AssetError(file, path, "expected a list, got " + KindOf(value));
    return value;
}

Vector3 ReadVector3(const std::string& file, const std::string& path, const Json& value) {
    Vector3 v;
    float f[3];
    ReadFloats(file, path, value, f, 3);
    v.x = f[0];
    v.y = f[1];
    v.z = f[2];
    return v;
}

// Accepts a layer by name or by index; a negative result from NameToLayer means the name is
// unknown.
int ReadLayer(const std::string& file, const std::string& path, const Json& value) {
    if (value.is_string()) {
        const int layer = Layers::NameToLayer(value.get<std::string>());
        if (layer < 0)
            throw AssetError(file, path, "no layer is named \"" + value.get<std::string>() + "\"");
        return layer;
    }
    // The type test must come first: reading a list or an object as an integer would throw the
    // JSON library's own error instead of an AssetError. 3 passes, while -1 and 3.0 are refused,
    // the latter because it parses as a floating-point number.
    if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() >= Layers::Count)
        throw AssetError(file, path, "expected a layer name or a number from 0 to 31");
    return static_cast<int>(value.get<int64_t>());
}

}  // namespace

// Works depth first, so `_pending` receives an object's transform fields, then those of its
// components in list order, then those of its children. Recursion passes the same scene and makes
// this object's transform the parent.
SceneObject& ObjectReader::CreateObject(const Json& json, const std::string& path, Scene& scene,
                                        Transform* parent) {
    CheckObject(_file, path, json,
                {"id", "name", "tag", "layer", "active", "transform", "components", "children"});
    std::string name = "Object";
    if (json.contains("name"))
        name = RequireString(_file, Member(path, "name"), json["name"], "a name");
    SceneObject& object = scene.CreateObject(std::move(name));
    RecordId(json, path, object);
    if (json.contains("tag"))
        object.SetTag(RequireString(_file, Member(path, "tag"), json["tag"], "a tag"));
    if (json.contains("layer"))
        object.SetLayer(ReadLayer(_file, Member(path, "layer"), json["layer"]));
    if (json.contains("active")) {
        if (!json["active"].is_boolean())
            throw AssetError(_file, Member(path, "active"), "expected a bool, got " + KindOf(json["active"]));
        object.SetActive(json["active"].get<bool>());
    }
    // The transform's type is settled before parenting, so children attach to the final one.
    if (json.contains("transform"))
        ReadTransform(json["transform"], Member(path, "transform"), object);
    if (parent)
        object.GetTransform().SetParent(parent, false);
    if (json.contains("components")) {
        const std::string listPath = Member(path, "components");
        const Json& list = RequireList(_file, listPath, json["components"]);
        for (size_t i = 0; i < list.size(); ++i)
            AddComponent(list[i], Element(listPath, i), object);
    }
    if (json.contains("children")) {
        const std::string listPath = Member(path, "children");
        const Json& list = RequireList(_file, listPath, json["children"]);
        // The transform is asked for again here, after ReadTransform may have swapped it, so
        // children never attach to a replaced one.
        for (size_t i = 0; i < list.size(); ++i)
            CreateObject(list[i], Element(listPath, i), scene, &object.GetTransform());
    }
    return object;
}

void ObjectReader::ReadTransform(const Json& json, const std::string& path, SceneObject& object) {
    CheckObject(_file, path, json, {"type", "position", "rotation", "scale", "fields"});
    if (json.contains("type")) {
        const std::string typePath = Member(path, "type");
        const std::string& type = RequireString(_file, typePath, json["type"], "a type name");
        // Naming the plain transform type skips both the lookup and the swap, and the object keeps
        // the transform it already has.
        if (type != TypeName<Transform>()) {
            const TypeRegistry::Entry* entry = TypeRegistry::Find(type);
            if (!entry)
                throw AssetError(_file, typePath, "unknown type \"" + type + "\"");
            std::unique_ptr<Object> made = entry->Create();
            // The check runs while `made` still owns the new object, so one of the wrong type is
            // destroyed when the error is thrown. Only after it passes is ownership released for
            // the swap.
            if (!dynamic_cast<Transform*>(made.get()))
                throw AssetError(_file, typePath, type + " is not a transform type");
            object.SwapTransform(std::unique_ptr<Transform>(static_cast<Transform*>(made.release())));
        }
    }
    // Must be taken after the swap: a reference fetched earlier would name the replaced transform,
    // and the queued field entry below would point to it too.
    Transform& transform = object.GetTransform();
    if (json.contains("position"))
        transform.SetLocalPosition(ReadVector3(_file, Member(path, "position"), json["position"]));
    if (json.contains("rotation"))
        transform.SetLocalEulerAngles(ReadVector3(_file, Member(path, "rotation"), json["rotation"]));
    if (json.contains("scale"))
        transform.SetLocalScale(ReadVector3(_file, Member(path, "scale"), json["scale"]));
    if (json.contains("fields"))
        _pending.push_back({&transform, &json["fields"], Member(path, "fields")});
}

// Creates the component from its registered type, attaches it, then records its id. Its fields are
// only queued, because they may refer to objects that are not created yet.
void ObjectReader::AddComponent(const Json& json, const std::string& path, SceneObject& object) {
    CheckObject(_file, path, json, {"type", "id", "enabled", "fields"});
    if (!json.contains("type"))
        throw AssetError(_file, path, "a component needs a \"type\"");
    const std::string typePath = Member(path, "type");
    const std::string& type = RequireString(_file, typePath, json["type"], "a type name");
    const TypeRegistry::Entry* entry = TypeRegistry::Find(type);
    if (!entry)
        throw AssetError(_file, typePath, "unknown type \"" + type + "\"");
    std::unique_ptr<Object> made = entry->Create();
    auto* component = dynamic_cast<Component*>(made.get());
    if (!component)
        throw AssetError(_file, typePath, type + " is not a component type");
    // A transform is itself a component and so passes the previous check. It needs its own refusal
    // because an object's transform is replaced through SwapTransform, not attached beside the
    // existing one.
    if (dynamic_cast<Transform*>(component))
        throw AssetError(_file, typePath, "a transform is given under \"transform\", not as a component");
    // For a moment both `made` and `owned` point to the same object. Nothing that can throw or
    // return may come between this line and the release, or it would be deleted twice.
    std::unique_ptr<Component> owned(component);
    static_cast<void>(made.release());  // `owned` holds it now, through its component base
    object.Attach(std::move(owned));
    RecordId(json, path, *component);
    if (json.contains("enabled")) {
        if (!json["enabled"].is_boolean())
            throw AssetError(_file, Member(path, "enabled"),
                             "expected a bool, got " + KindOf(json["enabled"]));
        component->SetEnabled(json["enabled"].get<bool>());
    }
    if (json.contains("fields"))
        _pending.push_back({component, &json["fields"], Member(path, "fields")});
}

// Objects and components share one set of ids, so an object and a component may not both be called
// "door". The emplace leaves an existing entry untouched and reports it, which turns a duplicate
// into an error instead of redirecting earlier references. An owner without an id is simply not
// referable by id.
void ObjectReader::RecordId(const Json& owner, const std::string& path, Object& object) {
    if (!owner.contains("id"))
        return;
    const std::string idPath = Member(path, "id");
    const std::string& id = RequireString(_file, idPath, owner["id"], "an id");
    if (!_ids.emplace(id, &object).second)
        throw AssetError(_file, idPath, "the id \"" + id + "\" is used twice");
}

void ObjectReader::LoadFields() {
    // Nothing reached from this loop may append to `_pending`, since growing the vector would
    // invalidate the iteration.
    for (const Pending& pending : _pending) {
        Component& target = *pending.Target;
        // The `detail::` prefix is required: inside the class the plain name finds this member
        // function, which hides the free one.
        detail::LoadFields(_file, pending.Path, *pending.Fields, *this, target.TypeName(),
                           [&](FieldVisitor& visitor) { target.VisitFields(visitor); });
    }
    // Emptying the queue keeps a later call from loading the same fields again. The ids stay, so
    // objects created afterwards by this reader can still refer to earlier ones.
    _pending.clear();
}

// Without a component type the id gives its object or component directly. With one, the id must
// belong to an object, whose components are then searched.
Object* ObjectReader::ResolveRef(const std::string& id, const std::string* componentType,
                                 const std::string& path) {
    auto it = _ids.find(id);
    if (it == _ids.end())
        throw AssetError(_file, path, "no object or component has the id \"" + id + "\"");
    if (!componentType)
        return it->second;
    auto* object = dynamic_cast<SceneObject*>(it->second);
    if (!object)
        throw AssetError(_file, path, "\"$type\" needs the id of an object; \"" + id + "\" is a component");
    const TypeRegistry::Entry* entry = TypeRegistry::Find(*componentType);
    for (const auto& component : object->Components()) {
        // A registered type is matched through its entry, an unregistered one by exact name. The
        // first match wins: with two matching components the second can be reached only by an id
        // of its own.
        if (entry ? entry->IsInstance(*component) : component->TypeName() == *componentType)
            return component.get();
    }
    throw AssetError(_file, path, "the object \"" + id + "\" has no " + *componentType);
}

Object* ObjectReader::ResolveAsset(const std::string& assetPath, const std::string& path) {
    // Rethrows a load failure as an AssetError at the place that named the asset, keeping the
    // inner message as the reason.
    try {
        return &_assets.Load(assetPath);
    } catch (const std::exception& error) {
        throw AssetError(_file, path, "cannot load the asset \"" + assetPath + "\": " + error.what());
    }
}

}  // namespace engine::detail
