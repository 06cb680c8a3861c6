/*
 * Checks that AudioClip loads the game's sound files and refuses bad input. Loading is tried on
 * the shipped assets and on broken files written to a temporary folder, while the constructor is
 * given raw samples directly. Unreadable files raise std::runtime_error and unusable sample data
 * raises std::invalid_argument.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

// The macro has to be supplied by the build as a string; the shipped sounds are read from there.
const std::filesystem::path kSounds = std::filesystem::path(SCREW_ASSETS_DIR) / "sounds";

TEST(AudioClipTest, LoadsTheShippedSounds) {
    struct Case {
        const char* File;
        double MinSeconds, MaxSeconds;
    };
    // The bounds are in seconds and exclusive, so "drill.wav" must last more than 0.2 and less
    // than 0.6.
    for (const Case c : {Case{"drill.wav", 0.2, 0.6}, Case{"pop.wav", 0.03, 0.2}, Case{"match.wav", 0.3, 1.0},
                         Case{"click.wav", 0.01, 0.1}, Case{"bgm.ogg", 4, 16}}) {
        SCOPED_TRACE(c.File);
        const auto clip = AudioClip::Load(kSounds / c.File);
        EXPECT_EQ(clip->Name(), std::filesystem::path(c.File).stem().string());
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_GT(clip->Length(), c.MinSeconds);
        EXPECT_LT(clip->Length(), c.MaxSeconds);
        EXPECT_LT(std::filesystem::file_size(kSounds / c.File), 200u * 1024);
        EXPECT_EQ(clip->ToString(), clip->Name() + " (engine::AudioClip)");
    }
}

TEST(AudioClipTest, RefusesUnreadableFilesNamingThem) {
    // One folder per process: the release and sanitizer suites may run side by side.
    const auto dir = std::filesystem::temp_directory_path() / ("audio-clip-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load. It begins like a wave file to show that the leading tag alone is not enough.
    std::ofstream(dir / "garbage.wav") << "RIFF but not really a wave file";
    const std::ofstream empty(dir / "empty.ogg");
    for (const char* file : {"missing.wav", "garbage.wav", "empty.ogg"}) {
        SCOPED_TRACE(file);
        try {
            AudioClip::Load(dir / file);
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(AudioClipTest, RefusesSamplesThatAreNotWholeMonoOrStereoFrames) {
    struct Case {
        size_t Samples;
        int Channels, Rate;
    };
    // In order: too many channels, no channels, three samples that cannot fill stereo frames, no
    // samples at all, and a zero rate.
    for (const Case c :
         {Case{4, 3, 44100}, Case{4, 0, 44100}, Case{3, 2, 44100}, Case{0, 1, 44100}, Case{4, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.Samples << " " << c.Channels << " " << c.Rate);
        EXPECT_THROW(AudioClip("bad", std::vector<std::int16_t>(c.Samples), c.Channels, c.Rate),
                     std::invalid_argument);
    }
    // Samples are counted over both channels: 8 samples make 4 stereo frames, which last one
    // second at a rate of 4.
    const AudioClip stereo("ok", std::vector<std::int16_t>(8), 2, 4);
    EXPECT_EQ(stereo.FrameCount(), 4);
    EXPECT_DOUBLE_EQ(stereo.Length(), 1.0);
}

}  // namespace
}  // namespace engine
