/*
 * Runs the game in real time until something requests a quit, and turns any standard exception
 * into a message and exit code 2. Setup goes from window to runtime to backends, then build list,
 * trace and start scene, because each step uses what the earlier ones made. The loop then pumps
 * input, steps the runtime by the measured time and presents.
 */
#include "Windowed.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "EventTrace.h"
#include "StartScene.h"
#include "TraceRecorder.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/input/SdlInput.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderService.h"
#include "engine/render/Window.h"

namespace {

// Opens the trace only once the files it must not replace are known, so that a trace path naming
// one of them is refused before anything is truncated.
void OpenTrace(const RunOptions& options, const std::vector<std::string>& inputs, std::ofstream& file,
               std::optional<EventTrace>& trace) {
    // Leaves the optional empty, which is how the rest of the run knows that nothing is traced.
    if (options.TraceFile.empty())
        return;
    if (options.TraceFile != "-") {
        for (const std::string& input : inputs) {
            // Equivalence compares the files themselves, so another spelling of the same path is
            // caught too. The error_code overload returns false for a trace file that does not
            // exist yet, where the other overload would throw.
            std::error_code error;
            if (!input.empty() && std::filesystem::equivalent(options.TraceFile, input, error))
                throw std::runtime_error(options.TraceFile + ": the trace would overwrite the input file " +
                                         input);
        }
        file.open(options.TraceFile, std::ios::trunc);
        if (!file)
            throw std::runtime_error(options.TraceFile + ": cannot write the trace file");
    }
    trace.emplace();
    // A failed open has thrown by now, so a file that is not open means the path was "-".
    trace->SetOutput(file.is_open() ? file : std::cout);
}

}  // namespace

int RunWindowed(const RunOptions& options) {
    // Both outlive everything in the try block, since the recorder and the traced sources keep
    // references to the trace; the file comes first because the trace writes to it.
    std::ofstream file;
    std::optional<EventTrace> trace;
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
        OpenTrace(options, {buildFile, options.SceneFile}, file, trace);
        std::vector<engine::SceneSource> sources = builds.Sources();
        // Declared after the runtime so that it is destroyed before it, also when an exception
        // unwinds the block.
        std::optional<TraceRecorder> recorder;
        if (trace) {
            recorder.emplace(*trace);
            for (auto& source : sources)
                source = TraceRecorder::Traced(*trace, std::move(source));
        }
        // The moved vector is a separate copy, so the build list is still whole for the choice
        // below.
        runtime.SetBuildList(std::move(sources));
        StartScene start = ChooseStartScene(options, builds, buildFile);
        if (start.BuildIndex >= 0)
            runtime.LoadScene(start.BuildIndex);
        else
            runtime.LoadScene(trace ? TraceRecorder::Traced(*trace, std::move(start.Source))
                                    : std::move(start.Source));

        // SdlInput takes the event queue (quit, pointer, lifecycle); the window shows the frames.
        // The trace's clock is real time since the window opened.
        const auto opened = std::chrono::steady_clock::now();
        auto last = opened;
        int64_t frames = 0;
        while (!runtime.QuitRequested()) {
            const auto now = std::chrono::steady_clock::now();
            // Set once before the pump, so input and step events of one frame share a time.
            if (trace)
                trace->SetTime(std::chrono::duration<double>(now - opened).count());
            input.Pump();
            if (runtime.QuitRequested())
                break;  // the quit event was the last one; no frame follows it
            // The delta runs from loop start to loop start, so it includes the wait in Present:
            // starts at 0.100 s and 0.117 s give 0.017 s.
            runtime.Step(std::chrono::duration<float>(now - last).count());
            ++frames;
            last = now;
            window.Present();
        }
        if (trace) {
            trace->End(frames, "quit");
            if (trace->Failed()) {
                // A trace cut short is no record of the run: the run failed.
                std::cerr << "screw_puzzle: " << options.TraceFile << ": cannot write the trace\n";
                return 2;
            }
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "screw_puzzle: " << error.what() << '\n';
        return 2;
    }
}
