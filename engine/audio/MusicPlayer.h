#pragma once
// The background-music player: one track at a time. A new play replaces the current track, except
// that a play of the clip the track already holds (waiting for its delay or sounding) does nothing
// unless duplicates are allowed; then the track restarts from the beginning. So a level that starts
// the music it already hears (the next level with the same clip) keeps it running.

#include <optional>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioManager;

class MusicPlayer {
public:
    explicit MusicPlayer(AudioManager& manager) : _manager(manager) {}

    /// Plays `clip` as the music track after `delay` seconds of game time. An absent clip plays
    /// nothing and raises nothing; a device that cannot start it is logged. Throws std::invalid_argument
    /// naming the clip for a pitch that is not a positive number, or a volume rate or delay that is negative
    /// or not a number.
    void Play(Ref<AudioClip> clip, float volumeRate = 1, float delay = 0, float pitch = 1, bool loop = true,
              bool allowDuplicate = false);
    /// Silences the track (or forgets a delayed one).
    void Stop();

    /// The track's clip, waiting or sounding; absent when there is no track.
    Ref<AudioClip> Clip() const { return _track ? _track->Clip : Ref<AudioClip>(); }
    /// True while the track sounds (not while it waits for its delay).
    bool IsPlaying() const { return _track && _track->Voice != 0; }

    // --- Used by the audio manager --------------------------------------------------------------
    /// Starts a track whose delay has run out; forgets one that has ended.
    void Tick(double gameTime);
    /// Forgets the track without touching the backend (the backend is being replaced).
    void Forget() { _track.reset(); }

private:
    struct Track {
        Ref<AudioClip> Clip;
        AudioPlayRecord Play;
        double Due;
        AudioBackend::VoiceId Voice = 0;  // 0 while waiting for the delay
    };
    void Start();

    AudioManager& _manager;
    std::optional<Track> _track;
};

}  // namespace engine
