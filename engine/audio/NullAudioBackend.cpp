/*
 * Simulates playback without sound: each start is recorded and given an end time on the game
 * clock, which IsPlaying compares with the time it is asked about. Records live in a ring of fixed
 * size, voices in a small unordered list.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

namespace engine {

NullAudioBackend::NullAudioBackend() {
    // Room for the whole record (some 64 KB) and a few voices up front, so that playing does not
    // allocate, however long the run.
    _plays.reserve(MaxRecordedPlays);
    _voices.reserve(32);
}

AudioBackend::VoiceId NullAudioBackend::Start(std::shared_ptr<const AudioClipData> clip,
                                              const AudioPlayRecord& play) {
    if (_plays.size() < MaxRecordedPlays) {
        _plays.push_back(play);
    } else {
        _plays[_oldestPlay] = play;  // assigning keeps the record's strings' storage
        // With a full record, the first overwrite hits index 0 and moves the oldest entry to 1;
        // after index 999 it wraps to 0.
        _oldestPlay = (_oldestPlay + 1) % MaxRecordedPlays;
    }
    const double frames = static_cast<double>(clip->Samples.size()) / clip->Channels;
    // 44100 frames at 44100 Hz and pitch 2 last 0.5 seconds, so a start at 10 ends at 10.5.
    const double duration = frames / (static_cast<double>(clip->SampleRate) * play.Pitch);
    const VoiceId id = _nextVoice++;
    _voices.push_back(Voice{id, play.GameTime + duration, play.Loop});
    return id;
}

const std::vector<AudioPlayRecord>& NullAudioBackend::Plays() const {
    if (_oldestPlay != 0) {
        std::rotate(_plays.begin(), _plays.begin() + static_cast<std::ptrdiff_t>(_oldestPlay), _plays.end());
        // The oldest record now sits at the front, so the next overwrite must begin there.
        _oldestPlay = 0;
    }
    return _plays;
}

void NullAudioBackend::Stop(VoiceId voice) {
    if (auto it = Find(voice); it != _voices.end())
        Remove(it);
}

bool NullAudioBackend::IsPlaying(VoiceId voice, double gameTime) {
    auto it = Find(voice);
    if (it == _voices.end())
        return false;
    if (it->Loop || gameTime < it->EndTime)
        return true;
    // An ended voice leaves the list when it is asked about.
    Remove(it);
    return false;
}

std::vector<NullAudioBackend::Voice>::iterator NullAudioBackend::Find(VoiceId voice) {
    return std::find_if(_voices.begin(), _voices.end(), [voice](const Voice& v) { return v.Id == voice; });
}

void NullAudioBackend::Remove(std::vector<Voice>::iterator voice) {
    *voice = _voices.back();
    // The last voice fills the gap, which avoids shifting but changes the order.
    _voices.pop_back();
}

}  // namespace engine
