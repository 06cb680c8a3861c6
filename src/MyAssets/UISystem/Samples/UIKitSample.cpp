/*
 * Gives a demo scene its behaviour. Two methods, registered by name, run a timed loading state on
 * a button and flip the keyboard's mode, refreshing the label. From start to destruction the
 * component also listens to its keys and logs their changes, keeping the subscriptions so that
 * they can be disposed.
 */
#include "MyAssets/UISystem/Samples/UIKitSample.h"

#include <string>

#include "engine/core/Enum.h"
#include "engine/core/Log.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"

ENGINE_REGISTER_TYPE(UIKitSample);
[[maybe_unused]] static const bool loadingRegistered =
    engine::RegisterMethod("StartLoading", &UIKitSample::StartLoading);
[[maybe_unused]] static const bool modeRegistered =
    engine::RegisterMethod("SwitchKeyType", &UIKitSample::SwitchKeyType);

void UIKitSample::OnStart() {
    ShowMode();
    for (const engine::Ref<KeyButton>& key : Keys) {
        // Swallows the first value delivered, so only later changes are logged. It sits behind a
        // pointer because the lambda's own captures are const in its body.
        auto first = std::make_shared<bool>(true);
        const engine::Ref<KeyButton> watched = key;
        _keyWatches.push_back(key->IsPressed.Subscribe([first, watched](const bool& pressed) {
            if (std::exchange(*first, false) || !watched)
                return;
            const std::string letter(engine::EnumName(watched->GetKeyCode()));
            engine::Log::Info("key " + letter + (pressed ? " pressed" : " released"));
        }));
    }
}

void UIKitSample::OnDestroy() {
    for (engine::rx::Subscription& watch : _keyWatches)
        watch.Dispose();
}

void UIKitSample::StartLoading() {
    LoadingButton->SetLoadingState(true);
    engine::Log::Info("loading started");
    // The callback captures this reference and not the component, so it does not need the sample
    // to be alive when the wait ends.
    const engine::Ref<MultifunctionalButton> button = LoadingButton;
    engine::tween::NewSequence().AppendInterval(LoadingSeconds).AppendCallback([button] {
        if (!button)
            return;
        button->SetLoadingState(false);
        engine::Log::Info("loading ended");
    });
}

void UIKitSample::SwitchKeyType() {
    // Every mode other than ResetOther becomes ResetOther. The change must precede ShowMode, which
    // reads the mode back from KeySet.
    KeySet->KeyType = KeySet->KeyType == KeyType::ResetOther ? KeyType::PressedOther : KeyType::ResetOther;
    ShowMode();
    engine::Log::Info("key type " + std::string(engine::EnumName(KeySet->KeyType)));
}

void UIKitSample::ShowMode() {
    if (ModeLabel && KeySet)
        ModeLabel->SetText(std::string(engine::EnumName(KeySet->KeyType)));
}

void UIKitSample::VisitFields(engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("LoadingButton", LoadingButton);
    visitor("LoadingSeconds", LoadingSeconds);
    visitor("KeySet", KeySet);
    visitor("ModeLabel", ModeLabel);
    visitor("Keys", Keys);
}
