#pragma once
// A guard layer over a full-screen overlay canvas of scale 1 (canvas units are screen pixels),
// and helpers to place its target.

#include <memory>
#include <string>

#include "MyAssets/GuardLayerImage/Scripts/GuardLayerImage.h"
#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIObjects.h"

namespace tests {

class GuardLayerStage {
public:
    explicit GuardLayerStage(int width = 1080, int height = 1920)
        : runtime(engine::RuntimeSettings{true, width, height}) {
        canvas = &engine::CreateUIObject("Canvas").AddComponent<engine::Canvas>();
        layer = &engine::CreateUIObject("Guard", &canvas->GetTransform())
                     .AddComponent<QuaverUtil::GuardLayerImage>();
        runtime.Step(0.02f);  // started and initialized: stretched over the canvas
    }

    /// A target of `size` whose pivot (0.5, 0.5) stands at `centre` (screen pixels).
    engine::SceneObject& Target(const std::string& name, engine::Vector2 centre, engine::Vector2 size) {
        engine::SceneObject& object = engine::CreateUIObject(name, &canvas->GetTransform());
        auto& rect = dynamic_cast<engine::RectTransform&>(object.GetTransform());
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(centre);
        return object;
    }

    /// A sprite over `rect` of a texture of `textureSize`, 100 pixels per unit (k = 1).
    engine::Sprite& MakeSprite(engine::Rect rect, engine::Vector2 textureSize, engine::Vector4 border = {}) {
        texture = std::make_unique<engine::Texture>("Sheet", static_cast<int>(textureSize.x),
                                                    static_cast<int>(textureSize.y));
        sprite = std::make_unique<engine::Sprite>("Sprite", engine::Ref<engine::Texture>(*texture), rect,
                                                  100.0f, border);
        return *sprite;
    }

    /// Moves the layer to the end of the canvas's children, so it is drawn over the targets.
    void DrawLayerOnTop() {
        layer->GetTransform().SetParent(nullptr);
        layer->GetTransform().SetParent(&canvas->GetTransform());
    }

    /// Runs the layer's rebuild now and returns its mesh.
    const engine::CanvasRenderer& Mesh() {
        layer->Rebuild();
        return layer->GetCanvasRenderer();
    }

    engine::Runtime runtime;
    engine::Canvas* canvas = nullptr;
    QuaverUtil::GuardLayerImage* layer = nullptr;
    std::unique_ptr<engine::Texture> texture;
    std::unique_ptr<engine::Sprite> sprite;
};

}  // namespace tests
