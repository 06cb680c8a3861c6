/*
 * Builds the GL objects that draws use and caches them in maps keyed by the engine object's
 * address. MeshFor and TextureFor compare the cached version and alive token on each call and
 * upload again into the same GL names when either differs; ProgramFor compiles on the first
 * request and then returns the cached result, failed or not. ReleaseDead drops mesh and texture
 * entries whose token has turned false, and the destructor deletes what is left. Each mesh's
 * vertex array also points at the shared instance buffer, so whoever fills that buffer feeds
 * whichever mesh is drawn.
 */
#include "engine/render/GlResourcesInternal.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// `ok` is only ever cleared here, so one flag passed through both stages ends up false if either
// fails. The shader is returned even after a failure, for the caller to delete.
GLuint Compile(GLenum stage, const std::string& source, const std::string& shaderName, bool& ok) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (!status) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error("Shader '" + shaderName + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   ") does not compile: " + log);
        ok = false;
    }
    return shader;
}

}  // namespace

GlResources::~GlResources() {
    for (auto& [mesh, gpu] : _meshes) {
        glDeleteVertexArrays(1, &gpu.Vao);
        glDeleteBuffers(1, &gpu.VertexBuffer);
        glDeleteBuffers(1, &gpu.IndexBuffer);
    }
    for (auto& [texture, gpu] : _textures)
        glDeleteTextures(1, &gpu.Id);
    for (auto& [shader, gpu] : _programs)
        glDeleteProgram(gpu.Program);
}

const GpuMesh& GlResources::MeshFor(const Mesh& mesh) {
    GpuMesh& gpu = _meshes[&mesh];
    // An address alone does not identify a mesh, since a new one can be allocated where a
    // destroyed one stood, with the same version. The token tells them apart: the entry shares
    // ownership of the old token, so a new one cannot have its address.
    if (gpu.Vao != 0 && gpu.Version == mesh.Version() && gpu.Alive == mesh.AliveToken())
        return gpu;
    if (gpu.Vao == 0) {
        glGenVertexArrays(1, &gpu.Vao);
        glGenBuffers(1, &gpu.VertexBuffer);
        glGenBuffers(1, &gpu.IndexBuffer);
    }
    gpu.Version = mesh.Version();
    gpu.Alive = mesh.AliveToken();
    // Interleaved position (3), normal (3), uv (2).
    const auto& positions = mesh.Vertices();
    // Missing normals become up and missing uv zero, so the layout stays at 8 floats (32 bytes)
    // per vertex, with the normal at byte 12 and the uv at byte 24.
    const bool hasNormals = mesh.Normals().size() == positions.size();
    const bool hasUv = mesh.Uv().size() == positions.size();
    std::vector<float> data;
    data.reserve(positions.size() * 8);
    for (size_t i = 0; i < positions.size(); ++i) {
        const Vector3 n = hasNormals ? mesh.Normals()[i] : Vector3::Up();
        const Vector2 uv = hasUv ? mesh.Uv()[i] : Vector2{};
        data.insert(data.end(), {positions[i].x, positions[i].y, positions[i].z, n.x, n.y, n.z, uv.x, uv.y});
    }
    glBindVertexArray(gpu.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.VertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, BufferOffset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, BufferOffset(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, BufferOffset(6 * sizeof(float)));
    // glVertexAttribPointer records the buffer bound at the time of the call, so switching here
    // leaves attributes 0 to 2 on the vertex buffer and puts 3 to 6 on the instance buffer. The
    // matrix takes four vec4 slots, at bytes 0, 16, 32 and 48, and divisor 1 advances them once
    // per instance.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(3 + column);
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                              BufferOffset(sizeof(float) * 4 * column));
        glVertexAttribDivisor(3 + column, 1);
    }
    // The index buffer binding belongs to the vertex array, so it must be made while that array is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.IndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    gpu.IndexCount = static_cast<GLsizei>(mesh.Indices().size());
    glBindVertexArray(0);
    return gpu;
}

// Binds the texture only when it uploads, so callers must bind the returned id themselves.
GLuint GlResources::TextureFor(const Texture& texture) {
    GpuTexture& gpu = _textures[&texture];
    if (gpu.Id != 0 && gpu.Version == texture.Version() && gpu.Alive == texture.AliveToken())
        return gpu.Id;
    if (gpu.Id == 0)
        glGenTextures(1, &gpu.Id);
    gpu.Version = texture.Version();
    gpu.Alive = texture.AliveToken();
    glBindTexture(GL_TEXTURE_2D, gpu.Id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.Pixels().data());
    const GLint filter = texture.Filter() == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    // No mipmaps are uploaded and GL's default minifying filter needs them, so without this line
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return gpu.Id;
}

const GpuProgram& GlResources::ProgramFor(const Shader& shader) {
    auto it = _programs.find(&shader);
    if (it != _programs.end())
        return it->second;
    GpuProgram& gpu = _programs[&shader];
    const ShaderDefinition& d = shader.Definition();
    bool ok = true;
    const GLuint vs = Compile(GL_VERTEX_SHADER, d.VertexSource, d.Name, ok);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, d.FragmentSource, d.Name, ok);
    gpu.Program = glCreateProgram();
    glAttachShader(gpu.Program, vs);
    glAttachShader(gpu.Program, fs);
    // Attribute locations take effect at the next link, so they are bound before it. They must
    // match the slots MeshFor sets up; a_Model at 3 covers 3 to 6.
    if (d.Stage == ShaderStage::Mesh) {
        glBindAttribLocation(gpu.Program, 0, "a_Position");
        glBindAttribLocation(gpu.Program, 1, "a_Normal");
        glBindAttribLocation(gpu.Program, 2, "a_Uv");
        glBindAttribLocation(gpu.Program, 3, "a_Model");
    } else {
        glBindAttribLocation(gpu.Program, 0, "a_Position");
        glBindAttribLocation(gpu.Program, 1, "a_Color");
        glBindAttribLocation(gpu.Program, 2, "a_Uv");
    }
    glLinkProgram(gpu.Program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(gpu.Program, GL_LINK_STATUS, &linked);
    // A link failure that follows a compile error is not logged, so one broken shader is not
    // reported twice.
    if (ok && !linked) {
        char log[2048] = {};
        glGetProgramInfoLog(gpu.Program, sizeof log, nullptr, log);
        Log::Error("Shader '" + d.Name + "' does not link: " + log);
    }
    gpu.Ok = ok && linked;
    gpu.ViewProjection = glGetUniformLocation(gpu.Program, "u_ViewProjection");
    gpu.Projection = glGetUniformLocation(gpu.Program, "u_Projection");
    gpu.LightDirection = glGetUniformLocation(gpu.Program, "u_LightDirection");
    gpu.LightColor = glGetUniformLocation(gpu.Program, "u_LightColor");
    gpu.AmbientColor = glGetUniformLocation(gpu.Program, "u_AmbientColor");
    // A name the linked program does not use gives -1, which is stored too so that indexes stay in
    // step with the declared properties; GL ignores uniform writes to -1.
    for (const ShaderPropertyInfo& p : d.Properties) {
        gpu.PropertyLocations.push_back(glGetUniformLocation(gpu.Program, p.Name.c_str()));
    }
    return gpu;
}

void GlResources::ReleaseDead() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        GpuMesh& gpu = it->second;
        if (gpu.Alive && *gpu.Alive) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &gpu.Vao);
        glDeleteBuffers(1, &gpu.VertexBuffer);
        glDeleteBuffers(1, &gpu.IndexBuffer);
        it = _meshes.erase(it);
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.Alive && *it->second.Alive) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.Id);
        it = _textures.erase(it);
    }
}

}  // namespace engine
