#pragma once
// engine::WorldTextLabel: text drawn in the 3D world, in its object's local XY plane (facing -Z,
// towards a camera in front of it), with the glyph-atlas font of the UI labels. Lines break at
// '\n' only. LineHeight is the height of one line in local units; Alignment places the block of
// lines around the object's origin (MiddleCenter centres it). The label keeps its own mesh and an
// "Unlit/Transparent" material (the font atlas as _MainTex, Color as _Color) on a MeshFilter and
// MeshRenderer of its object, added on creation when missing. Setting the text rebuilds the mesh.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeName.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/TextLabel.h"

namespace engine {

class WorldTextLabel : public Component {
public:
    ENGINE_OBJECT_TYPE(WorldTextLabel)

    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    int Utf16Length() const;
    engine::Color Color() const { return _color; }
    void SetColor(engine::Color color);
    float LineHeight() const { return _lineHeight; }
    /// Kept positive.
    void SetLineHeight(float height);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);

    /// The label's own mesh (none before creation).
    const engine::Mesh* GetMesh() const { return _mesh.get(); }

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnCreate() override;

private:
    void Rebuild();

    std::string _text;
    engine::Color _color = engine::Color::White();
    float _lineHeight = 1;
    TextAnchor _alignment = TextAnchor::MiddleCenter;
    std::unique_ptr<engine::Mesh> _mesh;
    std::unique_ptr<engine::Material> _material;
};

}  // namespace engine
