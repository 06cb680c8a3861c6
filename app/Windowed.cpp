#include "Windowed.h"

#include <chrono>
#include <iostream>

#include "StartScene.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/input/SdlInput.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderService.h"
#include "engine/render/Window.h"

int RunWindowed(const RunOptions& options) {
    try {
        engine::Window window;
        engine::RuntimeSettings settings;
        settings.ManualSystemClock = false;
        settings.ScreenWidth = window.DrawableWidth();
        settings.ScreenHeight = window.DrawableHeight();
        engine::Runtime runtime(settings);
        runtime.Service<engine::RenderService>().SetBackend(engine::GlRenderBackend::CreateForWindow(window));
        if (auto device = engine::OpenAlAudioBackend::OpenDevice())
            engine::AudioManager::Current().SetBackend(std::move(device));
        engine::SdlInput input;

        std::string buildFile;
        const engine::BuildList builds = LoadGameBuildList(buildFile);
        runtime.SetBuildList(builds.Sources());
        StartScene start = ChooseStartScene(options, builds, buildFile);
        if (start.BuildIndex >= 0)
            runtime.LoadScene(start.BuildIndex);
        else
            runtime.LoadScene(std::move(start.Source));

        // SdlInput takes the event queue (quit, pointer, lifecycle); the window shows the frames.
        auto last = std::chrono::steady_clock::now();
        while (!runtime.QuitRequested()) {
            input.Pump();
            const auto now = std::chrono::steady_clock::now();
            runtime.Step(std::chrono::duration<float>(now - last).count());
            last = now;
            window.Present();
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "screw_puzzle: " << error.what() << '\n';
        return 2;
    }
}
