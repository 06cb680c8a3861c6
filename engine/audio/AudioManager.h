#pragma once
// The audio manager: the runtime's music player and effect player, over one backend. It is a
// runtime service, so it lives as long as the runtime and keeps playing across scene loads. The
// null backend is the default; the app selects the OpenAL backend when a device opens.
//
//   auto& audio = engine::AudioManager::Current();
//   audio.PlayMusic(bgm);                 // loops; a second play of the same clip does nothing
//   audio.PlayEffect(drill);              // volume rate 1, no delay, pitch 1, once
//
// Delays and (null-backend) clip lengths count in game time: a play due at time T starts in the
// first frame whose game time is >= T, in the routine phase. A play without delay starts inside
// the call.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/EffectPlayer.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/core/RuntimeService.h"
#include "engine/core/Signal.h"

namespace engine {

class NullAudioBackend;

class AudioManager : public RuntimeService {
public:
    AudioManager();
    ~AudioManager() override;

    /// The current runtime's audio manager (created on first use).
    static AudioManager& Current();

    MusicPlayer& Music() { return _music; }
    EffectPlayer& Effects() { return _effects; }

    void PlayMusic(Ref<AudioClip> clip, float volumeRate = 1, float delay = 0, float pitch = 1,
                   bool loop = true, bool allowDuplicate = false) {
        _music.Play(std::move(clip), volumeRate, delay, pitch, loop, allowDuplicate);
    }
    EffectHandle PlayEffect(Ref<AudioClip> clip, float volumeRate = 1, float delay = 0, float pitch = 1,
                            bool loop = false, std::function<void()> onComplete = {}) {
        return _effects.Play(std::move(clip), volumeRate, delay, pitch, loop, std::move(onComplete));
    }

    /// Replaces the backend. What was playing or waiting is dropped without completion callbacks;
    /// select the backend before the first play.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() { return *_backend; }
    /// The backend as the null backend, for tests and the headless trace; throws std::logic_error
    /// when another backend is selected.
    NullAudioBackend& NullBackend();

    /// `listener` hears every sound as it starts (after its delay), whatever the backend, until the
    /// returned connection is dropped. A listener that throws is logged and the others still run.
    [[nodiscard]] Connection AddPlayListener(std::function<void(const AudioPlayRecord&)> listener);

    void Tick(FramePhase phase, float deltaTime) override;

    // --- Used by the players --------------------------------------------------------------------
    /// The game time that delays and null-backend lengths count in.
    static double Now();
    /// Throws std::invalid_argument naming the clip when the play arguments are unusable.
    static void CheckArguments(const AudioClip& clip, float volumeRate, float delay, float pitch);
    /// Starts a voice on the backend and stamps `play` with the start time.
    AudioBackend::VoiceId StartVoice(const AudioClip& clip, AudioPlayRecord& play);
    /// Tells the play listeners; players call it once their own state is settled, since a
    /// listener may play or stop sounds.
    void AnnouncePlay(const AudioPlayRecord& play);

private:
    std::unique_ptr<AudioBackend> _backend;  // declared first: the players' voices live in it
    MusicPlayer _music{*this};
    EffectPlayer _effects{*this};
    Signal<const AudioPlayRecord&> _played;
};

}  // namespace engine
