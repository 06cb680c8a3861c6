/*
 * Ties the music and effect players to one output backend and to the game clock. A player checks
 * its arguments here, starts its voice through StartVoice and then reports it through
 * AnnouncePlay, while Tick lets both players start delayed sounds and notice ended ones once per
 * routine phase.
 */
#include "engine/audio/AudioManager.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Guard.h"
#include "engine/core/Runtime.h"

namespace engine {

AudioManager::AudioManager() : _backend(std::make_unique<NullAudioBackend>()) {}

AudioManager::~AudioManager() = default;

AudioManager& AudioManager::Current() {
    return Runtime::Current().Service<AudioManager>();
}

void AudioManager::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend)
        throw std::invalid_argument("AudioManager::SetBackend needs a backend");
    // Voice ids mean something only to the backend that issued them, so the players forget theirs
    // before it is replaced; a kept id could match an unrelated voice of the new one.
    _music.Forget();
    _effects.Forget();
    _backend = std::move(backend);
}

NullAudioBackend& AudioManager::NullBackend() {
    auto* null = dynamic_cast<NullAudioBackend*>(_backend.get());
    if (!null)
        throw std::logic_error("The audio manager does not use the null backend");
    return *null;
}

Connection AudioManager::AddPlayListener(std::function<void(const AudioPlayRecord&)> listener) {
    // The guard sits around each listener, so one that throws does not cut off the rest.
    return _played.Connect([listener = std::move(listener)](const AudioPlayRecord& play) {
        Guarded("Audio play listener", [&] { listener(play); });
    });
}

void AudioManager::Tick(FramePhase phase, float /*deltaTime*/) {
    if (phase != FramePhase::Routines)
        return;
    // Read once, so both players judge their due times against the same moment.
    const double now = Now();
    _music.Tick(now);
    _effects.Tick(now);
}

double AudioManager::Now() {
    const Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->GameTime() : 0.0;
}

void AudioManager::CheckArguments(const AudioClip& clip, float volumeRate, float delay, float pitch) {
    const auto fail = [&](const std::string& what, float value) {
        throw std::invalid_argument("Audio clip '" + clip.Name() + "': " + what + " (got " +
                                    std::to_string(value) + ")");
    };
    // NaN fails every comparison, so each test is written to reject it.
    if (!(pitch > 0) || std::isinf(pitch))
        fail("pitch must be a positive number", pitch);
    // Zero is accepted: the sound is inaudible but still starts and ends.
    if (!(volumeRate >= 0) || std::isinf(volumeRate))
        fail("volume rate must be zero or more", volumeRate);
    if (!(delay >= 0) || std::isinf(delay))
        fail("delay must be zero or more seconds", delay);
}

AudioBackend::VoiceId AudioManager::StartVoice(const AudioClip& clip, AudioPlayRecord& play) {
    // The stamp must precede the start, because the null backend computes the voice's end from it.
    play.GameTime = Now();
    return _backend->Start(clip.Data(), play);
}

void AudioManager::AnnouncePlay(const AudioPlayRecord& play) {
    _played.Emit(play);
}

}  // namespace engine
