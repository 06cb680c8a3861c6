/*
 * Plays generated sine waves through the OpenAL backend and measures what comes out, so pitch,
 * volume, looping and clip lifetime are judged by sound and not by settings. The loopback tests
 * start a voice, pull frames with Render and pass the left channel to a frequency or level
 * measurement. Time there advances only by the frames rendered, which makes the results
 * independent of the clock. The last test opens a real device instead, where Render is refused.
 */
#include "engine/audio/OpenAlAudioBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace engine {
namespace {

// Tests never reach for a sound card: OpenAL reads its driver list once, at its first call, so this
// runs before main (a caller's own setting wins).
const bool kSilentDriver = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

// Shared by the clips and the loopback output, so a frame count divided by it is seconds on both
// sides.
constexpr int kRate = 48000;

// One channel of 16-bit samples. An amplitude of 0.5 peaks at about 16384, which leaves headroom
// before clipping.
std::unique_ptr<AudioClip> Sine(double hz, double seconds, double amplitude = 0.5) {
    std::vector<std::int16_t> samples(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(std::lround(
            amplitude * 32767 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / kRate)));
    }
    return std::make_unique<AudioClip>("sine", std::move(samples), 1, kRate);
}

// Filled by position, so the values must follow the field order of AudioPlayRecord.
AudioPlayRecord PlayOf(float volume, float pitch, bool loop) {
    return AudioPlayRecord{"sine", volume, 0, pitch, loop, AudioPlayerKind::Effect, 0};
}

// Left channel of interleaved stereo.
std::vector<float> Left(const std::vector<float>& stereo) {
    std::vector<float> left;
    for (size_t i = 0; i < stereo.size(); i += 2)
        left.push_back(stereo[i]);
    return left;
}

// A sine changes sign twice per cycle. Half a second of 1000 Hz has about 1000 crossings, and 1000
// / 2 / 0.5 gives 1000. The input must not be empty, as its length is a divisor.
double Frequency(const std::vector<float>& samples) {
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        if ((samples[i - 1] < 0) != (samples[i] < 0))
            ++crossings;
    }
    return crossings / 2.0 / (static_cast<double>(samples.size()) / kRate);
}

// For a sine this is the peak divided by the square root of two, about 0.35 for a peak of 0.5.
// Empty input would divide zero by zero.
double Rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples)
        sum += double(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

class OpenAlLoopbackTest : public ::testing::Test {
protected:
    std::unique_ptr<OpenAlAudioBackend> _backend = OpenAlAudioBackend::OpenLoopback(kRate);
};

TEST_F(OpenAlLoopbackTest, PitchScalesTheRenderedFrequency) {
    struct Case {
        float Pitch;
        double Hz;
    };
    for (const Case c : {Case{1, 1000}, Case{2, 2000}, Case{0.5f, 500}, Case{1.5f, 1500}}) {
        SCOPED_TRACE(c.Pitch);
        // Two seconds outlast the fastest case: 0.55 seconds rendered at pitch 2 use up 1.1
        // seconds of clip, so no silence enters the window.
        auto clip = Sine(1000, 2);
        const auto voice = _backend->Start(clip->Data(), PlayOf(1, c.Pitch, false));
        _backend->Render(kRate / 20);  // let the resampler settle
        const auto window = Left(_backend->Render(kRate / 2));
        EXPECT_NEAR(Frequency(window), c.Hz, c.Hz * 0.01);
        _backend->Stop(voice);
    }
}

TEST_F(OpenAlLoopbackTest, VolumeRateScalesTheLevel) {
    auto clip = Sine(440, 1);
    const auto full = _backend->Start(clip->Data(), PlayOf(1, 1, false));
    const double fullRms = Rms(Left(_backend->Render(kRate / 4)));
    // Without this stop the full voice would go on sounding and be mixed into the quarter
    // measurement.
    _backend->Stop(full);
    _backend->Start(clip->Data(), PlayOf(0.25f, 1, false));
    const double quarterRms = Rms(Left(_backend->Render(kRate / 4)));
    // Guards the ratio below: a silent render would otherwise divide by zero.
    ASSERT_GT(fullRms, 0.05);
    EXPECT_NEAR(quarterRms / fullRms, 0.25, 0.02);
}

TEST_F(OpenAlLoopbackTest, AVoiceEndsAtTheClipEndUnlessItLoops) {
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        auto clip = Sine(1000, 0.1);
        const auto voice = _backend->Start(clip->Data(), PlayOf(1, 1, loop));
        EXPECT_TRUE(_backend->IsPlaying(voice, 0));
        const auto after = Left(_backend->Render(kRate / 2));
        // The clip fills 4800 of the 24000 rendered frames. The last 4800 lie far past its end, so
        // they hold sound only if the voice looped.
        const std::vector<float> tail(after.end() - kRate / 10, after.end());
        EXPECT_EQ(_backend->IsPlaying(voice, 0), loop);
        EXPECT_EQ(Rms(tail) > 0.1, loop);
        _backend->Stop(voice);
        EXPECT_FALSE(_backend->IsPlaying(voice, 0));
    }
}

TEST_F(OpenAlLoopbackTest, AVoiceOutlivesItsDestroyedClip) {
    auto clip = Sine(1000, 1);
    const auto voice = _backend->Start(clip->Data(), PlayOf(1, 1, false));
    clip.reset();
    EXPECT_GT(Rms(Left(_backend->Render(kRate / 10))), 0.1);
    EXPECT_TRUE(_backend->IsPlaying(voice, 0));
    // A new clip, possibly at the old block's address, gets its own buffer.
    auto other = Sine(2000, 1);
    _backend->Stop(voice);
    _backend->Start(other->Data(), PlayOf(1, 1, false));
    _backend->Render(kRate / 20);
    // The new clip has twice the old frequency, so samples left over from the destroyed clip would
    // show up as 1000 Hz.
    EXPECT_NEAR(Frequency(Left(_backend->Render(kRate / 2))), 2000, 20);
}

TEST(OpenAlDeviceTest, OpensWithTheSilentDriverAndRefusesToRender) {
    ASSERT_TRUE(kSilentDriver);
    auto device = OpenAlAudioBackend::OpenDevice();
    ASSERT_NE(device, nullptr);
    auto clip = Sine(1000, 0.2);
    // Looping keeps the voice playing however long the device takes to reach the next line.
    const auto voice = device->Start(clip->Data(), PlayOf(1, 1, true));
    EXPECT_TRUE(device->IsPlaying(voice, 0));
    EXPECT_THROW(device->Render(16), std::logic_error);
}

}  // namespace
}  // namespace engine
