#pragma once
// The start-up scene's loading text: "Now Loading" followed by 0, 1, 2, 3 dots, then none again,
// one step per dotIncrementTime seconds of game time (so it stands still at time scale 0). Each
// step rewrites the label from "Now Loading", overwriting whatever else was put there. The cycle
// runs until the component goes away with the start-up scene.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/TextLabel.h"

class LoadScreen : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(LoadScreen)

    engine::Ref<engine::TextLabel> loadingText;
    float dotIncrementTime = 0;

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnStart() override;

private:
    engine::Routine IncrementDot();

    int dotCount = 0;  // dots shown by the next step, 0 to 3
};
