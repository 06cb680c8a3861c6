/*
 * Draws a RenderFrame with OpenGL ES 3 into an offscreen frame buffer, then copies it to a window
 * or keeps it for ReadPixels. Render makes the context current, sizes the target, clears it, draws
 * the meshes with depth testing and then the overlay on top without it. Meshes are merged into
 * instanced draws and overlay graphics into batches, in both cases without changing what covers
 * what. Programs, textures and mesh buffers come from GlResources, and all GL calls need this
 * backend's context to be current.
 */
#include "engine/render/GlRenderBackend.h"
#include "engine/render/DriverAllocationsInternal.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <stdexcept>

#include "engine/render/EglContextInternal.h"
#include "engine/render/GlResourcesInternal.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

// The GPU layout of one UI vertex: position, normalised byte colour, uv0.
struct PackedOverlayVertex {
    // Packs to 32 bytes: position at offset 0, colour at 12, uv at 16. Initialise derives the
    // attribute pointers from these offsets, so a new field needs its own attribute there.
    float Position[3];
    uint8_t Color[4];
    float Uv[4];
};

const int kMainTexId = PropertyToId("_MainTex");

}  // namespace

struct GlRenderBackend::Impl {
    std::unique_ptr<EglContext> egl;
    // Not owned. Either `egl` or `window` is set; the destructor makes the context current through
    // it, so a window must outlive the backend.
    Window* window = nullptr;
    // A frame buffer object and its render buffers; no depth buffer on a resolve target.
    struct Target {
        GLuint Framebuffer = 0, Color = 0, Depth = 0;
    };
    // Frames are drawn into `draw`: multisampled when the driver offers samples. A multisampled
    // frame is resolved into `resolved` (colour only) where something reads it: after every frame
    // for a window, which shows it scaled; at ReadPixels only for a headless backend, whose frames
    // nothing shows, and deleted again there (the driver frees it by the next frame), so a
    // headless run keeps no second full-size buffer between screenshots.
    Target draw, resolved;
    // 0 means that `draw` is single-sampled, and Resolve then returns it without a copy.
    int samples = 0;
    int width = 0, height = 0;
    GLuint instanceBuffer = 0;
    GLuint overlayVao = 0, overlayVertices = 0, overlayIndices = 0;
    std::unique_ptr<GlResources> resources;
    std::vector<float> instanceData;
    std::vector<PackedOverlayVertex> overlayData;
    std::vector<uint32_t> overlayIndexData;
    std::vector<size_t> overlayBatchOf;     // each overlay draw's batch
    std::vector<uint32_t> overlayDrawBase;  // each overlay draw's first vertex
    int drawCalls = 0;

    void MakeCurrent() {
        if (egl) {
            egl->MakeCurrent();
        } else {
            window->MakeCurrent();
        }
    }

    // Runs once, with the context already current. The overlay attribute layout is recorded in its
    // vertex array here, so DrawOverlay only has to refill the buffers.
    void Initialise() {
        glGenBuffers(1, &instanceBuffer);
        resources = std::make_unique<GlResources>(instanceBuffer);
        glGenVertexArrays(1, &overlayVao);
        glGenBuffers(1, &overlayVertices);
        glGenBuffers(1, &overlayIndices);
        glBindVertexArray(overlayVao);
        glBindBuffer(GL_ARRAY_BUFFER, overlayVertices);
        constexpr GLsizei stride = sizeof(PackedOverlayVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              BufferOffset(offsetof(PackedOverlayVertex, Position)));
        glEnableVertexAttribArray(1);
        // GL_TRUE maps bytes 0..255 to 0..1 in the shader, so 255 arrives as 1.0.
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              BufferOffset(offsetof(PackedOverlayVertex, Color)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              BufferOffset(offsetof(PackedOverlayVertex, Uv)));
        // The element buffer binding is stored in the bound vertex array, so this must come before
        // the vertex array is unbound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIndices);
        glBindVertexArray(0);
    }

    ~Impl() {
        // GL names can only be deleted with their context current. The members are destroyed after
        // this body, so `egl` still exists here, and the resources are released explicitly while
        // it does.
        MakeCurrent();
        resources.reset();
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteVertexArrays(1, &overlayVao);
        glDeleteBuffers(1, &overlayVertices);
        glDeleteBuffers(1, &overlayIndices);
        Delete(draw);
        Delete(resolved);
    }

    // GL ignores the name 0, so an empty or partly filled target may be passed. The reset makes
    // Framebuffer 0 again, which the other methods read as "no target".
    static void Delete(Target& target) {
        glDeleteFramebuffers(1, &target.Framebuffer);
        glDeleteRenderbuffers(1, &target.Color);
        glDeleteRenderbuffers(1, &target.Depth);
        target = {};
    }

    // RGBA8 colour, and depth when asked, with `sampleCount` samples (0: single-sampled); an
    // empty target when the driver cannot draw into it.
    static Target CreateTarget(int w, int h, int sampleCount, bool withDepth) {
        Target target;
        glGenFramebuffers(1, &target.Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer);
        glGenRenderbuffers(1, &target.Color);
        glBindRenderbuffer(GL_RENDERBUFFER, target.Color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.Color);
        if (withDepth) {
            glGenRenderbuffers(1, &target.Depth);
            glBindRenderbuffer(GL_RENDERBUFFER, target.Depth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_DEPTH24_STENCIL8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      target.Depth);
        }
        // Deleting also clears the names, so the caller sees failure as Framebuffer 0. Either way
        // the frame buffer binding has changed, and callers bind what they need afterwards.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Delete(target);
        return target;
    }

    // Four samples per pixel against jagged edges; single-sampled when the driver offers fewer
    // than two or cannot draw into a multisampled buffer of this size.
    void EnsureFramebuffer(int w, int h) {
        if (draw.Framebuffer && w == width && h == height)
            return;
        // Both targets have the old size; Resolve makes the second one again when it is next
        // needed.
        Delete(draw);
        Delete(resolved);
        width = w;
        height = h;
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        // A driver limit of 8 gives 4 samples and a limit of 2 gives 2; with 1 or 0 the
        // multisampled attempt is skipped.
        samples = std::min(4, static_cast<int>(most));
        if (samples >= 2)
            draw = CreateTarget(w, h, samples, true);
        // Reached with an empty `draw` both when multisampling was skipped and when it failed.
        // `samples` must drop to 0 as well, or Resolve would blit a frame that needs no resolving.
        if (!draw.Framebuffer) {
            samples = 0;
            draw = CreateTarget(w, h, 0, true);
        }
        if (!draw.Framebuffer) {
            throw std::runtime_error("The GL frame buffer of " + std::to_string(w) + "x" + std::to_string(h) +
                                     " is incomplete");
        }
    }

    // The frame buffer that holds the last frame single-sampled, resolving it first when it was
    // drawn multisampled.
    GLuint Resolve() {
        if (!samples)
            return draw.Framebuffer;
        if (!resolved.Framebuffer) {
            resolved = CreateTarget(width, height, 0, false);
            if (!resolved.Framebuffer) {
                throw std::runtime_error("The GL resolve buffer of " + std::to_string(width) + "x" +
                                         std::to_string(height) + " is incomplete");
            }
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, draw.Framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.Framebuffer);
        // ES 3 resolves samples only between equal rectangles, so this copy keeps the size;
        // scaling to a window takes a second blit in Render.
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        return resolved.Framebuffer;
    }

    // Sets a material's declared properties; `mainTexture` replaces _MainTex when set.
    void ApplyMaterial(const GpuProgram& program, const Material& material, const Texture* mainTexture) {
        // `ids`, `infos` and the program's PropertyLocations run in parallel: index i is the same
        // property in all three.
        const Shader& shader = *material.GetShader().Raw();
        const auto& ids = shader.PropertyIds();
        const auto& infos = shader.Definition().Properties;
        GLint unit = 0;
        for (size_t i = 0; i < ids.size(); ++i) {
            const GLint location = program.PropertyLocations[i];
            // A negative location means the linked program has no such uniform. Skipping here also
            // keeps a texture from using up a unit.
            if (location < 0)
                continue;
            // A value stored under this id with another type than the shader declares is ignored,
            // and the shader's default is used instead.
            const MaterialProperty* set = material.FindSet(ids[i]);
            if (set && set->Type != infos[i].Type)
                set = nullptr;
            switch (infos[i].Type) {
                case MaterialPropertyType::Color: {
                    const Color c = set ? set->ColorValue : infos[i].DefaultColor;
                    glUniform4f(location, c.r, c.g, c.b, c.a);
                    break;
                }
                case MaterialPropertyType::Float:
                    glUniform1f(location, set ? set->FloatValue : infos[i].DefaultFloat);
                    break;
                case MaterialPropertyType::Vector: {
                    const Vector4 v = set ? set->VectorValue : infos[i].DefaultVector;
                    glUniform4f(location, v.x, v.y, v.z, v.w);
                    break;
                }
                case MaterialPropertyType::Texture: {
                    const Texture* texture = set ? set->TextureValue.TryGet() : nullptr;
                    // The draw's own texture wins over the material's; with neither, white leaves
                    // whatever it is multiplied with unchanged.
                    if (ids[i] == kMainTexId && mainTexture)
                        texture = mainTexture;
                    if (!texture)
                        texture = &Texture::White();
                    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                    glBindTexture(GL_TEXTURE_2D, resources->TextureFor(*texture));
                    // A sampler uniform takes the unit number, not the texture name. Units count
                    // only the textures bound here, so two used textures get 0 and 1 whatever
                    // other properties lie between them.
                    glUniform1i(location, unit);
                    ++unit;
                    break;
                }
            }
        }
    }

    void UseProgram(const GpuProgram& program, const Shader& shader) {
        glUseProgram(program.Program);
        // Blended draws test depth but do not write it, so overlapping ones all show.
        if (shader.Definition().AlphaBlend) {
            glEnable(GL_BLEND);
            // Alpha has its own factors so that the frame's alpha adds up as coverage: alpha 0.5
            // over an opaque 1.0 gives 0.5 + 1.0 * 0.5 = 1.0. With GL_SRC_ALPHA for alpha too it
            // would fall to 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
    }

    // Walks the draws in frame order and merges neighbours only: first a group with the same
    // material, then within it runs with the same mesh, each drawn by one instanced call.
    // Materials A A A B with meshes M M N M take three calls. Draws that could share a call but
    // are not adjacent stay apart, so the order of the list decides both the result and the cost.
    void DrawMeshes(const RenderFrame& frame) {
        if (!frame.HasCamera)
            return;
        // Set for every frame, because DrawOverlay switches the depth test off and leaves it off.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        const Matrix4x4 viewProjection = frame.Projection * frame.View;
        const auto& draws = frame.Meshes;
        size_t i = 0;
        while (i < draws.size()) {
            const Material& material = *draws[i].DrawnMaterial;
            size_t groupEnd = i;
            while (groupEnd < draws.size() && draws[groupEnd].DrawnMaterial == &material)
                ++groupEnd;
            const Shader& shader = *material.GetShader().Raw();
            const GpuProgram& program = resources->ProgramFor(shader);
            // A group whose program failed or whose shader is not a mesh shader is left out; `i`
            // still moves past it, so the loop goes on.
            if (program.Ok && shader.Stage() == ShaderStage::Mesh) {
                UseProgram(program, shader);
                // The uniforms up to ApplyMaterial hold for the whole group and are set once; only
                // the model matrices change from run to run.
                glUniformMatrix4fv(program.ViewProjection, 1, GL_FALSE, viewProjection.m);
                glUniform3f(program.LightDirection, frame.LightDirection.x, frame.LightDirection.y,
                            frame.LightDirection.z);
                glUniform4f(program.LightColor, frame.LightColor.r, frame.LightColor.g, frame.LightColor.b,
                            1);
                glUniform4f(program.AmbientColor, frame.AmbientColor.r, frame.AmbientColor.g,
                            frame.AmbientColor.b, 1);
                ApplyMaterial(program, material, nullptr);
                for (size_t run = i; run < groupEnd;) {
                    const Mesh* mesh = draws[run].DrawnMesh;
                    size_t runEnd = run;
                    instanceData.clear();
                    while (runEnd < groupEnd && draws[runEnd].DrawnMesh == mesh) {
                        // Each instance adds its 16 matrix floats, in draw order.
                        instanceData.insert(instanceData.end(), draws[runEnd].Model.m,
                                            draws[runEnd].Model.m + 16);
                        ++runEnd;
                    }
                    // Fetched before the bind below, so whatever buffer this call may bind, the
                    // matrices still go into instanceBuffer.
                    const GpuMesh& gpu = resources->MeshFor(*mesh);
                    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
                    // Replaces the buffer's whole store for each run; draws already issued keep
                    // the data they were given.
                    glBufferData(GL_ARRAY_BUFFER,
                                 static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)),
                                 instanceData.data(), GL_STREAM_DRAW);
                    glBindVertexArray(gpu.Vao);
                    glDrawElementsInstanced(GL_TRIANGLES, gpu.IndexCount, GL_UNSIGNED_INT, nullptr,
                                            static_cast<GLsizei>(runEnd - run));
                    ++drawCalls;
                    run = runEnd;
                }
            }
            i = groupEnd;
        }
        // Left bound, a mesh's vertex array would take over the next element buffer binding.
        glBindVertexArray(0);
    }

    // One draw call per batch: draws with the same material and texture share a batch, also when
    // other draws lie between them in draw order, as long as none of those overlaps them on screen
    // (so what covers what stays as drawn in order).
    struct OverlayBatch {
        const Material* DrawnMaterial;
        const Texture* MainTexture;
        float MinX, MinY, MaxX, MaxY;  // screen bounds of its draws
        // Counted in indices, not bytes, within overlayIndexData.
        size_t FirstIndex = 0, IndexCount = 0;
    };
    std::vector<OverlayBatch> overlayBatches;

    // Boxes that only touch do not overlap: 0..10 and 10..20 may be reordered freely. The inverted
    // box of a draw without vertices overlaps nothing.
    static bool Overlaps(const OverlayBatch& b, float minX, float minY, float maxX, float maxY) {
        return b.MinX < maxX && minX < b.MaxX && b.MinY < maxY && minY < b.MaxY;
    }

    // Works in three passes: move the vertices to screen space and choose a batch for each draw,
    // gather the indices batch by batch, then upload once and issue one call per batch. The
    // scratch vectors are members, so their memory is reused from frame to frame.
    void DrawOverlay(const RenderFrame& frame) {
        const auto& draws = frame.Overlay;
        if (draws.empty())
            return;
        overlayData.clear();
        overlayIndexData.clear();
        overlayBatches.clear();
        overlayBatchOf.assign(draws.size(), 0);
        overlayDrawBase.assign(draws.size(), 0);
        for (size_t i = 0; i < draws.size(); ++i) {
            const OverlayDraw& d = draws[i];
            const auto base = static_cast<uint32_t>(overlayData.size());
            overlayDrawBase[i] = base;
            // Starts inverted, so the first vertex sets all four bounds.
            float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
            for (size_t v = 0; v < d.VertexCount; ++v) {
                const UIVertex& src = d.Vertices[v];
                // Transformed here rather than in the shader, so draws with different Model
                // matrices can share a batch.
                const Vector3 p = d.Model.MultiplyPoint(src.Position);
                minX = std::min(minX, p.x);
                minY = std::min(minY, p.y);
                maxX = std::max(maxX, p.x);
                maxY = std::max(maxY, p.y);
                overlayData.push_back({{p.x, p.y, p.z},
                                       {src.Color.r, src.Color.g, src.Color.b, src.Color.a},
                                       {src.Uv0.x, src.Uv0.y, src.Uv0.z, src.Uv0.w}});
            }
            // The latest batch of this key that no later batch separates from it by an overlap.
            size_t chosen = overlayBatches.size();
            // Take A, then B, then another A. If the last draw lies clear of B, the search steps
            // past B and joins the first batch, giving two calls. If it overlaps B, the search
            // stops there and a third batch opens, so the last A still covers B.
            for (size_t k = overlayBatches.size(); k-- > 0;) {
                const OverlayBatch& b = overlayBatches[k];
                // Tested before the overlap: a batch with the same key may be joined even where it
                // overlaps, because its indices stay in draw order.
                if (b.DrawnMaterial == d.DrawnMaterial && b.MainTexture == d.MainTexture) {
                    chosen = k;
                    break;
                }
                if (Overlaps(b, minX, minY, maxX, maxY))
                    break;
            }
            if (chosen == overlayBatches.size()) {
                overlayBatches.push_back({d.DrawnMaterial, d.MainTexture, minX, minY, maxX, maxY});
            } else {
                OverlayBatch& b = overlayBatches[chosen];
                // The bounds become one box around all the batch's draws. It can include empty
                // space between them, which at worst costs an extra batch and does not upset the
                // order.
                b.MinX = std::min(b.MinX, minX);
                b.MinY = std::min(b.MinY, minY);
                b.MaxX = std::max(b.MaxX, maxX);
                b.MaxY = std::max(b.MaxY, maxY);
            }
            overlayBatchOf[i] = chosen;
        }
        // Vertices stay in draw order and only the indices are grouped, so each batch becomes one
        // contiguous index range. Every batch scans all draws, so the work grows with batches
        // times draws.
        for (size_t k = 0; k < overlayBatches.size(); ++k) {
            overlayBatches[k].FirstIndex = overlayIndexData.size();
            for (size_t i = 0; i < draws.size(); ++i) {
                if (overlayBatchOf[i] != k)
                    continue;
                const OverlayDraw& d = draws[i];
                for (size_t n = 0; n < d.IndexCount; ++n) {
                    // An index past the draw's vertices would read another graphic's: drop the
                    // triangle's index to the draw's first vertex instead.
                    const uint32_t index = d.Indices[n] < d.VertexCount ? d.Indices[n] : 0;
                    // Shifts the index to the draw's place in the shared vertex buffer: after a
                    // first draw with 4 vertices, index 2 of the second becomes 6.
                    overlayIndexData.push_back(overlayDrawBase[i] + index);
                }
            }
            overlayBatches[k].IndexCount = overlayIndexData.size() - overlayBatches[k].FirstIndex;
        }
        // From here on draw order alone decides what covers what, and the overlay lies over the
        // meshes whatever their depth.
        glDisable(GL_DEPTH_TEST);
        // Must be bound before the uploads: the element buffer filled below is the one this vertex
        // array refers to.
        glBindVertexArray(overlayVao);
        glBindBuffer(GL_ARRAY_BUFFER, overlayVertices);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(overlayData.size() * sizeof(PackedOverlayVertex)),
                     overlayData.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(overlayIndexData.size() * sizeof(uint32_t)),
                     overlayIndexData.data(), GL_STREAM_DRAW);
        // One overlay unit is one pixel of the frame, with x running from 0 to Width and y from 0
        // to Height.
        const Matrix4x4 projection = Matrix4x4::Orthographic(0, static_cast<float>(frame.Width), 0,
                                                             static_cast<float>(frame.Height), -1, 1);
        for (const OverlayBatch& batch : overlayBatches) {
            const Shader* shader = batch.DrawnMaterial ? batch.DrawnMaterial->GetShader().TryGet() : nullptr;
            // A draw without a material, or whose shader is gone, still took part in batching but
            // is not drawn.
            if (!shader || batch.IndexCount == 0 || shader->Stage() != ShaderStage::Overlay)
                continue;
            const GpuProgram& program = resources->ProgramFor(*shader);
            if (!program.Ok)
                continue;
            UseProgram(program, *shader);
            glUniformMatrix4fv(program.Projection, 1, GL_FALSE, projection.m);
            ApplyMaterial(program, *batch.DrawnMaterial, batch.MainTexture);
            glBindVertexArray(overlayVao);
            // The last argument is a byte offset into the element buffer: a batch that starts at
            // index 6 begins at byte 24.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.IndexCount), GL_UNSIGNED_INT,
                           BufferOffset(batch.FirstIndex * sizeof(uint32_t)));
            ++drawCalls;
        }
        glBindVertexArray(0);
    }
};

// The context must already be current here, since Initialise creates GL objects; both factories
// see to that.
GlRenderBackend::GlRenderBackend(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {
    _impl->Initialise();
}

GlRenderBackend::~GlRenderBackend() = default;

std::unique_ptr<GlRenderBackend> GlRenderBackend::CreateHeadless(std::string* error) {
    std::string reason;
    auto context = EglContext::CreateSurfaceless(reason);
    if (!context) {
        // `error` may be null, and it is written only on failure.
        if (error)
            *error = reason;
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->egl = std::move(context);
    return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(std::move(impl)));
}

std::unique_ptr<GlRenderBackend> GlRenderBackend::CreateForWindow(Window& window) {
    window.MakeCurrent();
    auto impl = std::make_unique<Impl>();
    impl->window = &window;
    return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(std::move(impl)));
}

void GlRenderBackend::Render(const RenderFrame& frame) {
    [[maybe_unused]] const DriverAllocations driver;
    Impl& gl = *_impl;
    gl.MakeCurrent();
    gl.drawCalls = 0;
    gl.resources->ReleaseDead();
    // GL cannot draw into a buffer without pixels, so a zero or negative size is raised to 1.
    gl.EnsureFramebuffer(std::max(frame.Width, 1), std::max(frame.Height, 1));
    glBindFramebuffer(GL_FRAMEBUFFER, gl.draw.Framebuffer);
    glViewport(0, 0, gl.width, gl.height);
    glDisable(GL_CULL_FACE);
    // glClear obeys the depth mask, so depth writes must be on or the old depth values would
    // remain.
    glDepthMask(GL_TRUE);
    glClearColor(frame.ClearColor.r, frame.ClearColor.g, frame.ClearColor.b, frame.ClearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.DrawMeshes(frame);
    gl.DrawOverlay(frame);
    glDepthMask(GL_TRUE);
    if (gl.window) {
        // Resolve changes the frame buffer bindings itself, so the window's buffer is bound as the
        // target only after it. The blit stretches the frame to the window's drawable size.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, gl.Resolve());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, gl.width, gl.height, 0, 0, gl.window->DrawableWidth(),
                          gl.window->DrawableHeight(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
        // Nothing presents a headless frame, so nothing would wait for it: unfinished frames
        // would pile up in the driver, and its memory with them.
        glFinish();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    [[maybe_unused]] const DriverAllocations driver;
    Impl& gl = *_impl;
    // Before the first Render there is no frame: the result is false and the outputs are left as
    // they were.
    if (!gl.draw.Framebuffer)
        return false;
    gl.MakeCurrent();
    width = gl.width;
    height = gl.height;
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gl.Resolve());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Four bytes per pixel, with the bottom row first, as GL stores images.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!gl.window)
        Impl::Delete(gl.resolved);
    return true;
}

// Counts the calls of the last Render: an instanced run or an overlay batch counts as one, and
// skipped ones not at all.
int GlRenderBackend::DrawCalls() const {
    return _impl->drawCalls;
}

std::string GlRenderBackend::DeviceName() const {
    // glGetString answers for the current context and gives null without one, which becomes an
    // empty name.
    _impl->MakeCurrent();
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

}  // namespace engine
