/*
 * Runs a looping tutorial purely through click listeners. The start step aims the layer at the
 * first button, and from then on a button's own listener aims it at the next target, so no step
 * counter is kept.
 */
#include "MyAssets/GuardLayerImage/Scripts/TutorialSampleCanvas.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(QuaverUtil::TutorialSampleCanvas);

namespace QuaverUtil {
namespace {

// Needs no state, so one serves every script.
void OnGuardClicked() {
    engine::Log::Info("ガード領域がクリックされた");
}

}  // namespace

void TutorialSampleCanvas::OnStart() {
    tutorialLayerImage->SetTargetObject(engine::Ref<engine::SceneObject>(button1->Owner()));
    // The listeners hold references, so a destroyed field faults its own listener only.
    button1->OnClick.AddListener([layer = tutorialLayerImage, next = button2] {
        engine::Log::Info("Button1 がクリックされた");
        layer->SetTargetObject(engine::Ref<engine::SceneObject>(next->Owner()));
    });
    button2->OnClick.AddListener([layer = tutorialLayerImage, next = area1] {
        engine::Log::Info("Button2 がクリックされた");
        layer->SetTargetObject(next);
    });
    button3->OnClick.AddListener([layer = tutorialLayerImage, next = button1] {
        engine::Log::Info("Button3 がクリックされた");
        layer->SetTargetObject(engine::Ref<engine::SceneObject>(next->Owner()));
    });
    tutorialLayerImage->onClickAction.AddListener(&OnGuardClicked);
}

void TutorialSampleCanvas::VisitFields(engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("tutorialLayerImage", tutorialLayerImage);
    visitor("button1", button1);
    visitor("button2", button2);
    visitor("button3", button3);
    visitor("area1", area1);
}

}  // namespace QuaverUtil
