/*
 * Starts more plays than the silent backend records and checks that the oldest drop out while the
 * rest stay in order. Each start carries a running number in its name, so a kept entry tells by
 * itself which start it came from.
 */
#include "engine/audio/NullAudioBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

TEST(NullAudioBackend, TheRecordOfStartsKeepsTheLatestOnly) {
    NullAudioBackend backend;
    auto clip = std::make_shared<AudioClipData>();
    clip->Samples.assign(441, 0);
    size_t starts = 0;
    auto startUntil = [&](size_t count) {
        for (; starts < count; ++starts) {
            AudioPlayRecord play;
            play.Clip = "clip " + std::to_string(starts);
            play.GameTime = static_cast<double>(starts);
            backend.Start(clip, play);
        }
    };
    // Read once the record has wrapped, then again after it wrapped further from that order.
    for (const size_t until :
         {NullAudioBackend::MaxRecordedPlays + 500, NullAudioBackend::MaxRecordedPlays + 1700}) {
        // The counter lives outside the loop, so the second pass adds only 1200 further starts.
        // The first entry is then "clip 500" after the first pass and "clip 1700" after the
        // second.
        startUntil(until);
        const std::vector<AudioPlayRecord>& plays = backend.Plays();
        ASSERT_EQ(plays.size(), NullAudioBackend::MaxRecordedPlays);
        for (size_t i = 0; i < plays.size(); ++i)
            ASSERT_EQ(plays[i].Clip, "clip " + std::to_string(until - plays.size() + i)) << "at " << i;
    }
}

}  // namespace
}  // namespace engine
