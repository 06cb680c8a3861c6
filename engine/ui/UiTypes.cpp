/*
 * Registers the UI component types with the type registry in one explicit call. Toggle,
 * ToggleGroup and WorldTextLabel also carry ENGINE_REGISTER_TYPE in their own sources, so their
 * registration is requested in both places. A UI type added later needs its own line here to be
 * covered by this call.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WorldTextLabel.h"

namespace engine {

void RegisterUiTypes() {
    TypeRegistry::Register<RectTransform>();
    TypeRegistry::Register<Canvas>();
    TypeRegistry::Register<CanvasScaler>();
    TypeRegistry::Register<CanvasRenderer>();
    TypeRegistry::Register<Image>();
    TypeRegistry::Register<TextLabel>();
    TypeRegistry::Register<CanvasGroup>();
    TypeRegistry::Register<Button>();
    TypeRegistry::Register<Toggle>();
    TypeRegistry::Register<ToggleGroup>();
    TypeRegistry::Register<Slider>();
    TypeRegistry::Register<WorldTextLabel>();
}

}  // namespace engine
