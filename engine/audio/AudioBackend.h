#pragma once
// The output side of the audio manager: a backend sounds voices the players start and tells them
// when a voice has ended. NullAudioBackend (the default) only records; OpenAlAudioBackend mixes on
// a device. Every call comes from the main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class AudioPlayerKind { Music, Effect };

/// One sound that started: what the game asked for, as the null backend and play listeners see it.
struct AudioPlayRecord {
    std::string Clip;  // the clip's name
    float VolumeRate = 1;
    float Delay = 0;  // seconds of game time waited before this start
    float Pitch = 1;
    bool Loop = false;
    AudioPlayerKind Player = AudioPlayerKind::Effect;
    double GameTime = 0;  // when it started
};

class AudioBackend {
public:
    using VoiceId = std::uint64_t;

    virtual ~AudioBackend() = default;
    /// Starts sounding `clip` at once with the record's gain (volume rate), pitch and loop flag.
    /// The backend keeps `clip` alive while the voice sounds. Throws std::runtime_error when the
    /// device cannot take another voice (the players log it and drop the sound).
    virtual VoiceId Start(std::shared_ptr<const AudioClipData> clip, const AudioPlayRecord& play) = 0;
    /// Silences a voice; unknown or ended voices are ignored.
    virtual void Stop(VoiceId voice) = 0;
    /// Whether the voice still sounds at `gameTime`. A looping voice sounds until stopped.
    virtual bool IsPlaying(VoiceId voice, double gameTime) = 0;
};

}  // namespace engine
