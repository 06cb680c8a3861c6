#pragma once
// The silent backend used headless and in tests: it records the latest starts and lets a voice sound
// for the clip's length divided by its pitch, in game time (so completions follow the game clock,
// stop with a time scale of 0 and are exact under a fixed frame step).

#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    NullAudioBackend();
    VoiceId Start(std::shared_ptr<const AudioClipData> clip, const AudioPlayRecord& play) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice, double gameTime) override;

    /// The record keeps this many starts: a day-long headless run must not grow without bound.
    static constexpr size_t MaxRecordedPlays = 1000;

    /// The latest starts since creation (or the last ClearPlays), oldest first: all of them up to
    /// MaxRecordedPlays, then the last MaxRecordedPlays. A full record is a ring that a start
    /// overwrites in place; reading it puts it back in order.
    const std::vector<AudioPlayRecord>& Plays() const;
    void ClearPlays() {
        _plays.clear();
        _oldestPlay = 0;
    }

private:
    struct Voice {
        VoiceId Id;
        double EndTime;  // game time at which the voice falls silent
        bool Loop;
    };
    std::vector<Voice>::iterator Find(VoiceId voice);
    void Remove(std::vector<Voice>::iterator voice);

    mutable std::vector<AudioPlayRecord> _plays;
    mutable size_t _oldestPlay = 0;  // where the ring starts once the record is full
    // A few voices sound at once: a flat list that keeps its capacity starts voices without
    // allocating.
    std::vector<Voice> _voices;
    VoiceId _nextVoice = 1;
};

}  // namespace engine
