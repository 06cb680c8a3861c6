#pragma once
// The sound-effect player: any number of overlapping effects. Each play may wait a delay in game
// time, loop until stopped, and call a completion callback when it has sounded to its end (at the
// clip's length divided by its pitch under the null backend; when the device reports the end
// otherwise). Completions run in the frame's routine phase, each inside a guard.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioManager;

/// Names one play of the effect player; 0 means nothing was played.
using EffectHandle = std::uint64_t;

class EffectPlayer {
public:
    explicit EffectPlayer(AudioManager& manager) : _manager(manager) {}

    /// Plays `clip` after `delay` seconds of game time. An absent clip plays nothing, raises nothing
    /// and never calls `onComplete` (returns 0); so does a device that cannot start the sound,
    /// which is logged. A looping effect never completes. Throws
    /// std::invalid_argument naming the clip for a pitch that is not a positive number, or a volume
    /// rate or delay that is negative or not a number.
    EffectHandle Play(Ref<AudioClip> clip, float volumeRate = 1, float delay = 0, float pitch = 1,
                      bool loop = false, std::function<void()> onComplete = {});
    /// Silences one effect (or forgets a delayed one); its completion callback is not called.
    void Stop(EffectHandle handle);
    void StopAll();

    /// Whether the effect is waiting for its delay or sounding.
    bool IsActive(EffectHandle handle) const;
    int ActiveCount() const { return static_cast<int>(_effects.size()); }

    // --- Used by the audio manager --------------------------------------------------------------
    /// Starts effects whose delay has run out, then completes the ones that have ended.
    void Tick(double gameTime);
    /// Forgets every effect without touching the backend (the backend is being replaced).
    void Forget() { _effects.clear(); }

private:
    struct Effect {
        EffectHandle Handle;
        Ref<AudioClip> Clip;
        AudioPlayRecord Play;
        double Due;
        AudioBackend::VoiceId Voice = 0;  // 0 while waiting for the delay
        std::function<void()> OnComplete;
    };
    bool StartNow(Effect& effect);

    AudioManager& _manager;
    std::vector<Effect> _effects;  // in play order
    // Scratch lists of Tick, kept so that a frame with sounds playing allocates nothing.
    std::vector<Effect> _kept, _ended;
    std::vector<AudioPlayRecord> _started;
    EffectHandle _nextHandle = 1;
};

}  // namespace engine
