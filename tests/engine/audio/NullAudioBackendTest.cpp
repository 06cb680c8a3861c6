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
    const size_t starts = NullAudioBackend::MaxRecordedPlays + 500;
    for (size_t i = 0; i < starts; ++i) {
        AudioPlayRecord play;
        play.Clip = "clip " + std::to_string(i);
        play.GameTime = static_cast<double>(i);
        backend.Start(clip, play);
    }
    ASSERT_EQ(backend.Plays().size(), NullAudioBackend::MaxRecordedPlays);
    EXPECT_EQ(backend.Plays().front().Clip, "clip 500");
    EXPECT_EQ(backend.Plays().back().Clip, "clip " + std::to_string(starts - 1));
}

}  // namespace
}  // namespace engine
