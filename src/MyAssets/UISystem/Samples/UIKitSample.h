#pragma once
// UIKitSample: the UI kit sample scene's own script. It gives the scene's buttons something to do
// and writes what game code can see to the log:
//   StartLoading    puts LoadingButton into its loading state for LoadingSeconds, with the log
//                   lines "loading started" and "loading ended";
//   SwitchKeyType   flips the keyboard between its two modes, writes the mode into ModeLabel and
//                   logs "key type <mode>";
//   each key of Keys logs "key <letter> pressed" and "key <letter> released" on every change of
//   its IsPressed after the first value.

#include <vector>

#include "MyAssets/UISystem/Keyboard/KeyButton.h"
#include "MyAssets/UISystem/Keyboard/Keyboard.h"
#include "MyAssets/UISystem/MultifunctionalUI/MultifunctionalButton.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/TextLabel.h"

class UIKitSample : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(UIKitSample)

    engine::Ref<MultifunctionalButton> LoadingButton;
    float LoadingSeconds = 1.5f;
    engine::Ref<Keyboard> KeySet;
    engine::Ref<engine::TextLabel> ModeLabel;
    std::vector<engine::Ref<KeyButton>> Keys;

    void StartLoading();
    void SwitchKeyType();

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    void OnStart() override;
    void OnDestroy() override;
    void ShowMode();

    std::vector<engine::rx::Subscription> _keyWatches;
};
