/*
 * Copies each frame's draws into records that can be queried afterwards, redoing as little as the
 * frame's stamps allow. Render compares the list stamp first: a new list goes through
 * RecordMeshes, which also rebuilds the material runs, while an unchanged one gets only moved
 * matrices and, through RefreshMaterials, changed material values. The runs index into the
 * recorded mesh draws, so they hold only as long as the list does. Overlay draws carry no stamps
 * and are copied in full each time.
 */
#include "engine/render/NullRenderBackend.h"

#include <stdexcept>
#include <string>

#include "engine/render/DrawStampsInternal.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Resizes `records` to `count`, parking the records it drops in `spare` and taking them back
// first when it grows, so that their own vectors keep their storage.
template <class Record>
void ResizeKeeping(std::vector<Record>& records, size_t count, std::vector<Record>& spare) {
    // Cut from the back, so the records that stay keep their index: going from 5 to 3 parks the
    // fifth, then the fourth.
    while (records.size() > count) {
        spare.push_back(std::move(records.back()));
        records.pop_back();
    }
    while (records.size() < count) {
        if (spare.empty()) {
            records.emplace_back();
            continue;
        }
        // Last parked comes back first, so the fourth returns to its old place. It still holds its
        // old contents, which the caller must compare or overwrite.
        records.push_back(std::move(spare.back()));
        spare.pop_back();
    }
}

// The result points into `properties` and is good only until that vector changes.
const MaterialProperty* FindRecorded(const std::vector<MaterialProperty>& properties, std::string_view name) {
    const int id = PropertyToId(name);
    for (const MaterialProperty& p : properties) {
        if (p.Id == id)
            return &p;
    }
    return nullptr;
}

// The values a shader would read: set values, else the shader's defaults.
void ResolveProperties(const Material& material, std::vector<MaterialProperty>& out) {
    out.clear();
    const Shader* shader = material.GetShader().TryGet();
    if (!shader)
        return;
    // The two lists are parallel: index i is the same property in both.
    const auto& ids = shader->PropertyIds();
    const auto& infos = shader->Definition().Properties;
    for (size_t i = 0; i < ids.size(); ++i) {
        // A set value counts only if its type matches the declaration; a float set where the
        // shader declares a colour yields the default colour.
        if (const MaterialProperty* set = material.FindSet(ids[i]); set && set->Type == infos[i].Type) {
            out.push_back(*set);
            continue;
        }
        MaterialProperty& p = out.emplace_back();
        p.Id = ids[i];
        p.Type = infos[i].Type;
        p.ColorValue = infos[i].DefaultColor;
        p.FloatValue = infos[i].DefaultFloat;
        p.VectorValue = infos[i].DefaultVector;
    }
}

// The second test catches a new object at the address of a destroyed one, where the addresses
// match but the old reference is dead.
template <class T>
void Keep(Ref<T>& recorded, T* drawn) {
    if (recorded.Raw() != drawn || !recorded)
        recorded = drawn;
}

}  // namespace

Color RecordedMeshDraw::GetColor(std::string_view name) const {
    const MaterialProperty* p = FindRecorded(Properties, name);
    if (!p)
        throw std::out_of_range("No property '" + std::string(name) + "' was drawn");
    return p->ColorValue;
}

bool RecordedMeshDraw::HasProperty(std::string_view name) const {
    return FindRecorded(Properties, name) != nullptr;
}

// A renderer drawn with two materials appears twice. The pointers reach into Meshes, so they must
// not be kept past the next recorded frame.
std::vector<const RecordedMeshDraw*> RecordedFrame::DrawsOf(const Renderer& renderer) const {
    std::vector<const RecordedMeshDraw*> found;
    for (const RecordedMeshDraw& d : Meshes) {
        if (d.Owner.Raw() == &renderer)
            found.push_back(&d);
    }
    return found;
}

void NullRenderBackend::RecordMeshes(const RenderFrame& frame) {
    // Resize, never clear: the recorded vectors keep their capacity from frame to frame.
    ResizeKeeping(_last.Meshes, frame.Meshes.size(), _spareMeshes);
    for (size_t i = 0; i < frame.Meshes.size(); ++i) {
        const MeshDraw& draw = frame.Meshes[i];
        RecordedMeshDraw& rec = _last.Meshes[i];
        // A present reference to the same address is to the same object: keep it (no token copy).
        const bool resolved = rec.DrawnMaterial.Raw() == draw.DrawnMaterial && rec.DrawnMaterial &&
                              rec.MaterialVersion == draw.DrawnMaterial->Version();
        // `resolved` is worked out before these calls because they overwrite the very references
        // it compares.
        Keep(rec.Owner, const_cast<Renderer*>(draw.Owner));
        Keep(rec.DrawnMesh, const_cast<Mesh*>(draw.DrawnMesh));
        Keep(rec.DrawnMaterial, const_cast<Material*>(draw.DrawnMaterial));
        if (!resolved) {
            ResolveProperties(*draw.DrawnMaterial, rec.Properties);
            rec.MaterialVersion = draw.DrawnMaterial->Version();
        }
        rec.Model = draw.Model;
    }
    _materialRuns.clear();
    for (uint32_t i = 0; i < frame.Meshes.size(); ++i) {
        const Material* material = frame.Meshes[i].DrawnMaterial;
        // Draws with materials A, A, B give the runs {A, first 0, count 2} and {B, first 2, count
        // 1}.
        if (_materialRuns.empty() || _materialRuns.back().DrawnMaterial != material)
            _materialRuns.push_back({material, i, 0, material->Version()});
        ++_materialRuns.back().Count;
    }
}

// Needs the list that the runs were built from, since First and Count index both the frame's draws
// and the recorded ones.
void NullRenderBackend::RefreshMaterials(const RenderFrame& frame) {
    for (MaterialRun& run : _materialRuns) {
        const unsigned version = run.DrawnMaterial->Version();
        if (run.Version == version)
            continue;
        run.Version = version;
        for (uint32_t i = run.First; i < run.First + run.Count; ++i) {
            RecordedMeshDraw& rec = _last.Meshes[i];
            if (rec.MaterialVersion != version) {
                ResolveProperties(*frame.Meshes[i].DrawnMaterial, rec.Properties);
                rec.MaterialVersion = version;
            }
        }
    }
}

void NullRenderBackend::Render(const RenderFrame& frame) {
    _last.Width = frame.Width;
    _last.Height = frame.Height;
    _last.HasCamera = frame.HasCamera;
    _last.ClearColor = frame.ClearColor;
    // The same list as last recorded names the same live objects: only model matrices and
    // material values can differ, and each only when its stamp moved.
    const bool sameList = frame.MeshListVersion != 0 && frame.MeshListVersion == _meshListVersion &&
                          _last.Meshes.size() == frame.Meshes.size();
    if (!sameList) {
        RecordMeshes(frame);
    } else {
        if (frame.ModelsVersion == 0 || frame.ModelsVersion != _modelsVersion) {
            // The moved list is relative to one set of matrices. With MovedSince 7 it suffices if
            // stamp 7 was recorded here; if 6 was, a step is missing and every matrix is copied.
            if (frame.MovedSince != 0 && frame.MovedSince == _modelsVersion) {
                for (const uint32_t i : frame.MovedDraws)
                    _last.Meshes[i].Model = frame.Meshes[i].Model;
            } else {
                for (size_t i = 0; i < frame.Meshes.size(); ++i)
                    _last.Meshes[i].Model = frame.Meshes[i].Model;
            }
        }
        // An unmoved stamp saves even the visit to the runs. RecordMeshes needs no such step, as
        // it has just compared each material's version.
        if (_materialsChanged != detail::DrawStamps::MaterialsChanged)
            RefreshMaterials(frame);
    }
    // Stored only now, because the comparisons above need the stamps of the previous frame.
    _meshListVersion = frame.MeshListVersion;
    _modelsVersion = frame.ModelsVersion;
    _materialsChanged = detail::DrawStamps::MaterialsChanged;
    ResizeKeeping(_last.Overlay, frame.Overlay.size(), _spareOverlay);
    for (size_t i = 0; i < frame.Overlay.size(); ++i) {
        const OverlayDraw& draw = frame.Overlay[i];
        RecordedOverlayDraw& rec = _last.Overlay[i];
        rec.Owner = const_cast<Component*>(draw.Owner);
        // Copied first and transformed in the copy, so the frame's own vertices stay in local
        // space.
        rec.Vertices.assign(draw.Vertices, draw.Vertices + draw.VertexCount);
        for (UIVertex& v : rec.Vertices)
            v.Position = draw.Model.MultiplyPoint(v.Position);
        rec.Indices.assign(draw.Indices, draw.Indices + draw.IndexCount);
        rec.DrawnMaterial = const_cast<Material*>(draw.DrawnMaterial);
        rec.MainTexture = const_cast<Texture*>(draw.MainTexture);
    }
    // Counts one call per listed draw, with no allowance for instancing.
    _drawCalls = static_cast<int>(frame.Meshes.size() + frame.Overlay.size());
    ++_frames;
}

}  // namespace engine
