/*
 * Keeps at most one music track, which moves from waiting to sounding to gone. Play fills the
 * track and starts it at once when there is no delay; otherwise Tick starts it when due. A voice
 * id of 0 marks a track that is still waiting.
 */
#include "engine/audio/MusicPlayer.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Guard.h"

namespace engine {

void MusicPlayer::Play(Ref<AudioClip> clip, float volumeRate, float delay, float pitch, bool loop,
                       bool allowDuplicate) {
    if (!clip)
        return;
    AudioManager::CheckArguments(*clip, volumeRate, delay, pitch);
    if (!allowDuplicate && _track && _track->Clip == clip)
        return;
    // Runs only after the checks, so a rejected play leaves the current track sounding.
    Stop();
    AudioPlayRecord play{clip->Name(), volumeRate, delay, pitch, loop, AudioPlayerKind::Music, 0};
    // Played at game time 12 with a delay of 1.5, the track falls due at 13.5.
    _track = Track{clip, std::move(play), AudioManager::Now() + delay};
    if (delay == 0)
        Start();
}

void MusicPlayer::Stop() {
    if (_track && _track->Voice != 0)
        _manager.Backend().Stop(_track->Voice);
    _track.reset();
}

void MusicPlayer::Start() {
    // A clip destroyed while it waited plays nothing; a device failure is logged, not raised.
    if (!_track->Clip || !Guarded("Music '" + _track->Play.Clip + "'", [&] {
            _track->Voice = _manager.StartVoice(*_track->Clip, _track->Play);
        })) {
        _track.reset();
        return;
    }
    const AudioPlayRecord play = _track->Play;  // a listener may replace the track
    _manager.AnnouncePlay(play);
}

void MusicPlayer::Tick(double gameTime) {
    if (!_track)
        return;
    if (_track->Voice == 0) {
        if (gameTime >= _track->Due)
            Start();
    } else if (!_manager.Backend().IsPlaying(_track->Voice, gameTime)) {
        // The voice has already ended, so there is nothing to stop.
        _track.reset();
    }
}

}  // namespace engine
