#pragma once
// The device backend: OpenAL mixing with a source per voice (gain = volume rate, per-source pitch,
// looping). Clips are uploaded once into device buffers, which are released when the clip's samples
// are gone and no voice uses them. A loopback device renders only on request, for tests that check
// the mixed samples.

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OpenAlAudioBackend : public AudioBackend {
public:
    /// Opens the default output device; nullptr when none opens (the caller keeps the null backend).
    /// With ALSOFT_DRIVERS=null the silent driver opens, so headless runs still mix.
    static std::unique_ptr<OpenAlAudioBackend> OpenDevice();
    /// Opens a loopback device mixing stereo float at `sampleRate`, rendered only by Render.
    /// Throws std::runtime_error when the loopback extension or that format is unavailable.
    static std::unique_ptr<OpenAlAudioBackend> OpenLoopback(int sampleRate);

    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    VoiceId Start(std::shared_ptr<const AudioClipData> clip, const AudioPlayRecord& play) override;
    void Stop(VoiceId voice) override;
    /// Asks the device; `gameTime` is not used (the device plays in real time).
    bool IsPlaying(VoiceId voice, double gameTime) override;

    /// Loopback only: mixes the next `frames` frames and returns them as interleaved stereo floats.
    /// Throws std::logic_error on a device opened by OpenDevice.
    std::vector<float> Render(int frames);

private:
    struct State;  // the device, context, sources and buffers (defined in the .cpp)
    explicit OpenAlAudioBackend(std::unique_ptr<State> state);
    std::unique_ptr<State> _state;
};

}  // namespace engine
