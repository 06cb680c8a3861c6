#include "engine/audio/NullAudioBackend.h"

namespace engine {

AudioBackend::VoiceId NullAudioBackend::Start(std::shared_ptr<const AudioClipData> clip,
                                              const AudioPlayRecord& play) {
    if (_plays.size() == MaxRecordedPlays)
        _plays.erase(_plays.begin());
    _plays.push_back(play);
    const double frames = static_cast<double>(clip->Samples.size()) / clip->Channels;
    const double duration = frames / (static_cast<double>(clip->SampleRate) * play.Pitch);
    const VoiceId id = _nextVoice++;
    _voices.emplace(id, Voice{play.GameTime + duration, play.Loop});
    return id;
}

void NullAudioBackend::Stop(VoiceId voice) {
    _voices.erase(voice);
}

bool NullAudioBackend::IsPlaying(VoiceId voice, double gameTime) {
    auto it = _voices.find(voice);
    if (it == _voices.end())
        return false;
    if (it->second.Loop || gameTime < it->second.EndTime)
        return true;
    _voices.erase(it);
    return false;
}

}  // namespace engine
