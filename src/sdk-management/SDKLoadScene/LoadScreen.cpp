/*
 * Animates the loading label with an endless routine that writes the text, advances the dot count
 * and waits.
 */
#include "sdk-management/SDKLoadScene/LoadScreen.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(LoadScreen);

void LoadScreen::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v("loadingText", loadingText);
    v("dotIncrementTime", dotIncrementTime);
}

void LoadScreen::OnStart() {
    loadingText->SetText("Now Loading");
    dotCount = 0;
    StartRoutine(IncrementDot());  // its first step runs now
}

engine::Routine LoadScreen::IncrementDot() {
    while (true) {
        loadingText->SetText("Now Loading");
        for (int i = 0; i < dotCount; ++i)
            loadingText->SetText(loadingText->Text() + ".");
        // Advanced after the text is written, so the first step shows no dots; from 3, 3 + 1 > 3
        // takes the count back to 0.
        dotCount = dotCount + 1 > 3 ? 0 : dotCount + 1;
        co_await engine::WaitForSeconds(dotIncrementTime);
    }
}
