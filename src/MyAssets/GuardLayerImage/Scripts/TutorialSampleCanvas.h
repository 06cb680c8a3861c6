#pragma once
// QuaverUtil::TutorialSampleCanvas: the sample tutorial on the guard layer. It walks the hole
// through button1 -> (click on button1) button2 -> (click on button2) area1 -> (click on button3)
// button1, and logs a line for every click, the guard's clicks included. Each listener logs first
// and moves the hole second. Every field is set in the scene; one left empty faults the start step
// at its first use, after the steps before it have taken effect.

#include "MyAssets/GuardLayerImage/Scripts/GuardLayerImage.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeName.h"
#include "engine/ui/Button.h"

namespace QuaverUtil {

class TutorialSampleCanvas : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(TutorialSampleCanvas)

    engine::Ref<GuardLayerImage> tutorialLayerImage;
    engine::Ref<engine::Button> button1;
    engine::Ref<engine::Button> button2;
    engine::Ref<engine::Button> button3;
    engine::Ref<engine::SceneObject> area1;

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    void OnStart() override;
};

}  // namespace QuaverUtil
