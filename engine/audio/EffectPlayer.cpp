#include "engine/audio/EffectPlayer.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioManager.h"
#include "engine/core/Guard.h"

namespace engine {

EffectHandle EffectPlayer::Play(Ref<AudioClip> clip, float volumeRate, float delay, float pitch, bool loop,
                                std::function<void()> onComplete) {
    if (!clip)
        return 0;
    AudioManager::CheckArguments(*clip, volumeRate, delay, pitch);
    AudioPlayRecord play{clip->Name(), volumeRate, delay, pitch, loop, AudioPlayerKind::Effect, 0};
    Effect effect{_nextHandle++,        clip, std::move(play), AudioManager::Now() + delay, 0,
                  std::move(onComplete)};
    const EffectHandle handle = effect.Handle;
    if (delay > 0) {
        _effects.push_back(std::move(effect));
        return handle;
    }
    if (!StartNow(effect))
        return 0;
    const AudioPlayRecord started = effect.Play;
    _effects.push_back(std::move(effect));
    _manager.AnnouncePlay(started);
    return handle;
}

bool EffectPlayer::StartNow(Effect& effect) {
    // A clip destroyed while it waited plays nothing; a device failure is logged, not raised.
    if (!effect.Clip)
        return false;
    try {
        effect.Voice = _manager.StartVoice(*effect.Clip, effect.Play);
        return true;
    } catch (...) {
        // The context is built only for a failure, so a start allocates nothing of its own.
        LogFault("Sound effect '" + effect.Play.Clip + "'", std::current_exception());
        return false;
    }
}

void EffectPlayer::Stop(EffectHandle handle) {
    auto it = std::find_if(_effects.begin(), _effects.end(),
                           [handle](const Effect& effect) { return effect.Handle == handle; });
    if (it == _effects.end())
        return;
    if (it->Voice != 0)
        _manager.Backend().Stop(it->Voice);
    _effects.erase(it);
}

void EffectPlayer::StopAll() {
    for (const Effect& effect : _effects) {
        if (effect.Voice != 0)
            _manager.Backend().Stop(effect.Voice);
    }
    _effects.clear();
}

bool EffectPlayer::IsActive(EffectHandle handle) const {
    return std::any_of(_effects.begin(), _effects.end(),
                       [handle](const Effect& effect) { return effect.Handle == handle; });
}

void EffectPlayer::Tick(double gameTime) {
    AudioBackend& backend = _manager.Backend();
    _kept.clear();
    _ended.clear();
    _started.clear();
    // By index: a start that logs may reach code that plays another effect.
    for (size_t i = 0; i < _effects.size(); ++i) {
        if (_effects[i].Voice == 0 && gameTime >= _effects[i].Due) {
            if (!StartNow(_effects[i]))
                continue;
            _started.push_back(_effects[i].Play);
        }
        Effect& effect = _effects[i];
        if (effect.Voice != 0 && !backend.IsPlaying(effect.Voice, gameTime)) {
            _ended.push_back(std::move(effect));
        } else {
            _kept.push_back(std::move(effect));
        }
    }
    _effects.swap(_kept);
    _kept.clear();
    // Listeners and callbacks run once the list is settled: they may play or stop effects.
    for (const AudioPlayRecord& play : _started)
        _manager.AnnouncePlay(play);
    for (Effect& effect : _ended) {
        if (effect.OnComplete) {
            Guarded("Completion of sound effect '" + effect.Play.Clip + "'", effect.OnComplete);
        }
    }
}

}  // namespace engine
