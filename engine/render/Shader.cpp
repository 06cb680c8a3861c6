/*
 * Holds the process-wide table of shaders by name, filled with the built-in ones on first use.
 * Register adds to it, while Find and Unregister touch only the name lookup, so a shader that has
 * lost its name stays alive for whatever refers to it.
 */
#include "engine/render/Shader.h"

#include <map>
#include <memory>

#include "engine/render/BuiltinShadersInternal.h"
#include "engine/render/DrawStampsInternal.h"

namespace engine {
namespace {

struct Registry {
    std::map<std::string, Shader*, std::less<>> byName;
    std::vector<std::unique_ptr<Shader>> all;  // every shader ever registered: materials may hold any
};

Registry& TheRegistry() {
    static Registry* registry = [] {
        auto* r = new Registry();  // never freed: materials and backends refer to shaders until exit
        for (ShaderDefinition& d : BuiltinShaderDefinitions()) {
            r->all.push_back(std::make_unique<Shader>(std::move(d)));
            // The definition has been moved from, so the name is read from the shader.
            r->byName[r->all.back()->Name()] = r->all.back().get();
        }
        return r;
    }();
    return *registry;
}

}  // namespace

// The base takes the name before the definition is moved; the body must then read the member, not
// the parameter.
Shader::Shader(ShaderDefinition definition) : Object(definition.Name), _definition(std::move(definition)) {
    for (const ShaderPropertyInfo& p : _definition.Properties)
        _propertyIds.push_back(PropertyToId(p.Name));
}

Shader::~Shader() {
    // RenderService compares this count with the one it last saw and lists every draw again when
    // they differ.
    ++detail::DrawStamps::AssetsReleased;
}

Ref<Shader> Shader::Find(std::string_view name) {
    Registry& r = TheRegistry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? Ref<Shader>() : Ref<Shader>(it->second);
}

Shader& Shader::Register(ShaderDefinition definition) {
    Registry& r = TheRegistry();
    r.all.push_back(std::make_unique<Shader>(std::move(definition)));
    Shader& shader = *r.all.back();
    // Registering a name twice points it at the newer shader, while the older one stays owned by
    // the registry.
    r.byName[shader.Name()] = &shader;
    return shader;
}

bool Shader::Unregister(std::string_view name) {
    Registry& r = TheRegistry();
    auto it = r.byName.find(name);
    if (it == r.byName.end())
        return false;
    r.byName.erase(it);
    return true;
}

const ShaderPropertyInfo* Shader::FindProperty(int id) const {
    for (size_t i = 0; i < _propertyIds.size(); ++i) {
        if (_propertyIds[i] == id)
            return &_definition.Properties[i];
    }
    return nullptr;
}

}  // namespace engine
