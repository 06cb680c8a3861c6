#pragma once
// The UI stage (an overlay canvas of scale 1) with sound clips and a record of what was played
// and clicked, in order.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioManager.h"
#include "engine/ui/UIStage.h"

namespace tests {

class UIKitStage : public engine::testing::UIStage {
public:
    UIKitStage() {
        _listener = engine::AudioManager::Current().AddPlayListener(
            [this](const engine::AudioPlayRecord& play) { events.push_back("sound " + play.Clip); });
    }
    UIKitStage(const UIKitStage&) = delete;
    UIKitStage& operator=(const UIKitStage&) = delete;

    /// A short clip named `name`, alive as long as the stage.
    engine::Ref<engine::AudioClip> Clip(const std::string& name) {
        clips.push_back(std::make_unique<engine::AudioClip>(name, std::vector<std::int16_t>(64), 1, 44100));
        return engine::Ref<engine::AudioClip>(*clips.back());
    }

    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    std::vector<std::string> events;
    std::vector<std::unique_ptr<engine::AudioClip>> clips;

private:
    engine::Connection _listener;
};

}  // namespace tests
