#pragma once
// engine::UIDefaultMaterial: the runtime's "UI/Default" material, drawn by every graphic without a
// material of its own. Per runtime (a runtime service), so that a test's changes to it end with
// its runtime.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/RuntimeService.h"
#include "engine/render/Material.h"

namespace engine {

class UIDefaultMaterial : public RuntimeService {
public:
    UIDefaultMaterial();
    Ref<engine::Material> Material() const { return Ref<engine::Material>(*_material); }

private:
    std::unique_ptr<engine::Material> _material;
};

}  // namespace engine
