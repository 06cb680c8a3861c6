#pragma once
// GPU copies of meshes, textures and shader programs, keyed by the engine object and refreshed
// when its Version changes. Private to the render module; needs a current GL context.

#include <GLES3/gl3.h>

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Mesh;
class Shader;
class Texture;

/// A byte offset into the bound buffer, in the pointer form GL takes for vertex attributes and
/// element ranges.
inline const void* BufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr): GL's offset convention
}

struct GpuMesh {
    GLuint Vao = 0, VertexBuffer = 0, IndexBuffer = 0;
    GLsizei IndexCount = 0;
    unsigned Version = 0;
    std::shared_ptr<bool> Alive;
};

struct GpuProgram {
    GLuint Program = 0;
    bool Ok = false;
    GLint ViewProjection = -1, Projection = -1, LightDirection = -1, LightColor = -1, AmbientColor = -1;
    std::vector<GLint> PropertyLocations;  // parallel to the shader's declared properties
};

class GlResources {
public:
    /// `instanceBuffer` feeds the per-instance model matrix (attributes 3..6) of every mesh.
    explicit GlResources(GLuint instanceBuffer) : _instanceBuffer(instanceBuffer) {}
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    const GpuMesh& MeshFor(const Mesh& mesh);
    GLuint TextureFor(const Texture& texture);
    const GpuProgram& ProgramFor(const Shader& shader);
    /// Frees the GPU copies of destroyed meshes and textures.
    void ReleaseDead();

private:
    struct GpuTexture {
        GLuint Id = 0;
        unsigned Version = 0;
        std::shared_ptr<bool> Alive;
    };

    GLuint _instanceBuffer;
    std::unordered_map<const Mesh*, GpuMesh> _meshes;
    std::unordered_map<const Texture*, GpuTexture> _textures;
    std::unordered_map<const Shader*, GpuProgram> _programs;
};

}  // namespace engine
