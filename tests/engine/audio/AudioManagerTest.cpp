/*
 * Checks how AudioManager starts, delays, ends and refuses music and effects. Most tests play a
 * generated half-second clip, advance game time with Runtime::Step and read the records kept by
 * the null backend, or collect them through a play listener. Delays and completions are thus
 * measured in game time, in steps of kStep, of which the clip lasts four. The last two tests swap
 * in other backends, one that fails to start a voice and one that mixes only on demand; the null
 * backend's records are then out of reach.
 */
#include "engine/audio/AudioManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

constexpr float kStep = 0.125f;  // exact in binary, so game times compare exactly

// Half a second of a quiet tone at 8 kHz.
std::unique_ptr<AudioClip> Tone(std::string name = "tone") {
    // 4000 samples at a rate of 8000 last 0.5 s, and the timing expectations below depend on that
    // length.
    std::vector<std::int16_t> samples(4000);
    // A ramp repeated every 16 samples, a 500 Hz tone; its peak of 15 * 500 = 7500 fits a 16-bit
    // sample.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>((i % 16) * 500);
    return std::make_unique<AudioClip>(std::move(name), std::move(samples), 1, 8000);
}

class AudioManagerTest : public ::testing::Test {
protected:
    AudioManager& Audio() { return AudioManager::Current(); }
    // Usable only while the null backend is installed, since NullBackend() throws std::logic_error
    // once a device backend has replaced it.
    const std::vector<AudioPlayRecord>& Plays() { return Audio().NullBackend().Plays(); }

    // Declared before the clip, so the clip is destroyed first, while the runtime still exists.
    Runtime _runtime;
    std::unique_ptr<AudioClip> _clip = Tone();
};

TEST_F(AudioManagerTest, APlayWithoutDelayStartsInsideTheCallWithItsArguments) {
    std::vector<AudioPlayRecord> heard;
    const Connection listening =
        Audio().AddPlayListener([&](const AudioPlayRecord& play) { heard.push_back(play); });
    // Moves the clock off zero, so that the recorded game time is told apart from a default value.
    _runtime.Step(kStep);

    Audio().PlayMusic(*_clip);
    Audio().PlayEffect(*_clip);
    // After the clip come volume, delay, pitch and loop. The two calls above leave them out, which
    // shows that music loops by default and an effect does not.
    Audio().PlayEffect(*_clip, 0.5f, 0, 1.75f, true);
    // An assertion that ends the test, because the loop below indexes three records.
    ASSERT_EQ(Plays().size(), 3u);
    struct Expected {
        AudioPlayerKind Player;
        float Volume, Pitch;
        bool Loop;
    };
    const Expected expected[] = {{AudioPlayerKind::Music, 1, 1, true},
                                 {AudioPlayerKind::Effect, 1, 1, false},
                                 {AudioPlayerKind::Effect, 0.5f, 1.75f, true}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const AudioPlayRecord& play = Plays()[i];
        EXPECT_EQ(play.Clip, "tone");
        EXPECT_EQ(play.Player, expected[i].Player);
        EXPECT_EQ(play.VolumeRate, expected[i].Volume);
        EXPECT_EQ(play.Pitch, expected[i].Pitch);
        EXPECT_EQ(play.Loop, expected[i].Loop);
        EXPECT_EQ(play.GameTime, kStep);
        EXPECT_EQ(heard.at(i).Player, play.Player);
    }
}

TEST_F(AudioManagerTest, AMissingClipPlaysNothingAndRaisesNothing) {
    enum class Missing { NeverAssigned, DestroyedBefore, DestroyedWhileWaiting };
    for (const auto player : {AudioPlayerKind::Music, AudioPlayerKind::Effect}) {
        for (const auto missing :
             {Missing::NeverAssigned, Missing::DestroyedBefore, Missing::DestroyedWhileWaiting}) {
            SCOPED_TRACE(testing::Message() << int(player) << " " << int(missing));
            LogCapture log;
            // The runtime is shared by all passes of the loops, so records of an earlier pass have
            // to go.
            Audio().NullBackend().ClearPlays();
            auto clip = Tone();
            Ref<AudioClip> ref = missing == Missing::NeverAssigned ? Ref<AudioClip>() : Ref<AudioClip>(*clip);
            if (missing == Missing::DestroyedBefore)
                clip.reset();
            bool completed = false;
            // Only the clip that dies while waiting gets a delay; it leaves time for the reset
            // after the call to destroy it before the start is due.
            const float delay = missing == Missing::DestroyedWhileWaiting ? 0.25f : 0;
            if (player == AudioPlayerKind::Music) {
                EXPECT_NO_THROW(Audio().PlayMusic(ref, 1, delay));
            } else {
                // The music call takes no callback, so the completed flag has something to prove
                // in the effect passes only.
                EXPECT_NO_THROW(Audio().PlayEffect(ref, 1, delay, 1, false, [&] { completed = true; }));
            }
            clip.reset();
            // Eight steps make 1 s, more than the delay of 0.25 s plus the clip's 0.5 s, so a late
            // start or completion would have shown.
            _runtime.StepFrames(8, kStep);
            EXPECT_TRUE(Plays().empty());
            EXPECT_FALSE(completed);
            EXPECT_TRUE(log.Errors().empty());
            EXPECT_FALSE(Audio().Music().Clip());
            EXPECT_EQ(Audio().Effects().ActiveCount(), 0);
        }
    }
}

// Each case needs its own game clock, so these build a runtime per case.
TEST(AudioTimingTest, DelaysCountInGameTime) {
    auto clip = Tone();
    struct Case {
        AudioPlayerKind Player;
        float Delay, TimeScale;
        // Empty when the sound must not start within the frames that are run.
        std::optional<double> StartsAt;
    };
    // The play is requested at 0.125, so a delay of 0.25 s ends at 0.375. At scale 0.5 a step adds
    // just 0.0625, which takes four steps instead of two but gives the same game time; at scale 0
    // the clock stands still and the delay does not run out.
    const Case cases[] = {{AudioPlayerKind::Effect, 0.25f, 1, kStep + 0.25},
                          {AudioPlayerKind::Music, 0.25f, 1, kStep + 0.25},
                          {AudioPlayerKind::Effect, 0.25f, 0.5f, kStep + 0.25},
                          {AudioPlayerKind::Music, 0.25f, 0, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Player) << " scale " << c.TimeScale);
        Runtime runtime;
        runtime.Step(kStep);
        runtime.SetTimeScale(c.TimeScale);
        if (c.Player == AudioPlayerKind::Music) {
            AudioManager::Current().PlayMusic(*clip, 1, c.Delay);
        } else {
            AudioManager::Current().PlayEffect(*clip, 1, c.Delay);
        }
        std::optional<double> startedAt;
        // Added after the play call without missing anything, as the delayed start can only come
        // in a later Step.
        const Connection listening = AudioManager::Current().AddPlayListener(
            [&](const AudioPlayRecord& play) { startedAt = play.GameTime; });
        // Stops at the first start, so the time compared inside the loop is that of the frame in
        // which the sound began.
        for (int frame = 0; frame < 8 && !startedAt; ++frame) {
            runtime.Step(kStep);
            // Never before it is due, and in the first frame at which it is due.
            if (startedAt) {
                EXPECT_EQ(*startedAt, runtime.GameTime());
            }
        }
        EXPECT_EQ(startedAt, c.StartsAt);
    }
}

TEST(AudioTimingTest, AnEffectCompletesOnceAtItsLengthOverItsPitch) {
    auto clip = Tone();
    struct Case {
        float Pitch, Delay;
        double CompletesAt;  // the clip is 0.5 s long, played at game time kStep
    };
    // The playing time is 0.5 s divided by the pitch: 0.25 s at pitch 2 and 1 s at pitch 0.5. The
    // delay is added unscaled, so the last case ends at 0.125 + 0.25 + 0.5 = 0.875.
    for (const Case c : {Case{1, 0, kStep + 0.5}, Case{2, 0, kStep + 0.25}, Case{0.5f, 0, kStep + 1.0},
                         Case{1, 0.25f, kStep + 0.75}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.Pitch << " delay " << c.Delay);
        Runtime runtime;
        runtime.Step(kStep);
        std::vector<double> completions;
        const EffectHandle handle = AudioManager::Current().PlayEffect(
            *clip, 1, c.Delay, c.Pitch, false, [&] { completions.push_back(Runtime::Current().GameTime()); });
        // Runs to 2.125 s, well past the latest completion at 1.125 s, so a second call of the
        // callback would add an entry.
        runtime.StepFrames(16, kStep);
        EXPECT_EQ(completions, std::vector<double>{c.CompletesAt});
        EXPECT_FALSE(AudioManager::Current().Effects().IsActive(handle));
    }
}

TEST_F(AudioManagerTest, LoopingAndStoppedEffectsNeverComplete) {
    int completions = 0;
    const auto count = [&] { ++completions; };
    const EffectHandle looping = Audio().PlayEffect(*_clip, 1, 0, 1, true, count);
    const EffectHandle stopped = Audio().PlayEffect(*_clip, 1, 0, 1, false, count);
    const EffectHandle waiting = Audio().PlayEffect(*_clip, 1, 0.25f, 1, false, count);
    // One step leaves the second effect in the middle of its clip and the third halfway through
    // its delay, so Stop is tried on both states.
    _runtime.Step(kStep);
    Audio().Effects().Stop(stopped);
    Audio().Effects().Stop(waiting);
    // Two seconds, four times the clip's length, in which the looping effect must not report an
    // end.
    _runtime.StepFrames(16, kStep);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(Audio().Effects().IsActive(looping));
    EXPECT_EQ(Plays().size(), 2u);  // the waiting one never started
    // The looping effect does not end by itself, so it has to be stopped.
    Audio().Effects().StopAll();
    EXPECT_EQ(Audio().Effects().ActiveCount(), 0);
}

TEST_F(AudioManagerTest, ACompletionThatThrowsIsLoggedAndTheOthersRunAndMayPlayAgain) {
    LogCapture log;
    auto pop = Tone("pop");
    std::vector<std::string> events;
    Audio().PlayEffect(*_clip, 1, 0, 1, false, [&] { throw std::runtime_error("broken callback"); });
    // Starts a new effect from inside a completion, so the manager must cope with its set of
    // effects growing while it reports the ones that ended.
    Audio().PlayEffect(*_clip, 1, 0, 1, false, [&] {
        events.push_back("second");
        Audio().PlayEffect(*pop);
    });
    // Both clips end in the fourth step. The "pop" started there lasts 0.5 s itself, so it is
    // still sounding after the fifth.
    _runtime.StepFrames(5, kStep);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("tone"), std::string::npos);
    EXPECT_NE(log.Errors()[0].find("broken callback"), std::string::npos);
    EXPECT_EQ(events, std::vector<std::string>{"second"});
    // Two starts from the test and one from the callback; the failed callback held back neither
    // the second completion nor its new play.
    ASSERT_EQ(Plays().size(), 3u);
    EXPECT_EQ(Plays()[2].Clip, "pop");
}

TEST_F(AudioManagerTest, MusicIgnoresASecondPlayOfItsClipUnlessDuplicatesAreAllowed) {
    auto other = Tone("other");
    struct Case {
        const char* Name;
        bool SameClip, AllowDuplicate;
        float FirstDelay;
        bool FirstLoops;
        int FramesBetween;  // of kStep; the clip lasts four
        size_t Starts;
        const char* Track;
    };
    // A track counts as present while it is still waiting for its delay, so the second case has
    // one start. In the last case four frames are exactly the clip's 0.5 s, so the single pass is
    // over and the same clip may start again.
    const Case cases[] = {
        {"same clip", true, false, 0, true, 1, 1, "tone"},
        {"same clip while it waits", true, false, 0.25f, true, 0, 1, "tone"},
        {"same clip, duplicates allowed: restarts", true, true, 0, true, 1, 2, "tone"},
        {"another clip replaces the track", false, false, 0, true, 1, 2, "other"},
        {"same clip once a single pass has ended", true, false, 0, false, 4, 2, "tone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears the track left by the previous case, which would otherwise make the first play
        // look like a duplicate.
        Audio().Music().Stop();
        Audio().NullBackend().ClearPlays();
        Audio().PlayMusic(*_clip, 1, c.FirstDelay, 1, c.FirstLoops);
        _runtime.StepFrames(c.FramesBetween, kStep);
        Audio().PlayMusic(c.SameClip ? *_clip : *other, 1, 0, 1, true, c.AllowDuplicate);
        // Lets the 0.25 s delay of the waiting case run out, so that its one start is counted.
        _runtime.StepFrames(4, kStep);
        EXPECT_EQ(Plays().size(), c.Starts);
        EXPECT_EQ(Audio().Music().Clip()->Name(), c.Track);
        // Holds in all cases because the track that remains is a looping one, whether it came from
        // the first call or the second.
        EXPECT_TRUE(Audio().Music().IsPlaying());
    }
}

TEST_F(AudioManagerTest, MusicKeepsPlayingAcrossSceneLoads) {
    // The scenes are empty, so anything that happens to the music comes from the load itself.
    _runtime.SetBuildList({{"level1", [](Scene&) {}}, {"level2", [](Scene&) {}}});
    _runtime.LoadScene(0);
    _runtime.Step(kStep);
    Audio().PlayMusic(*_clip);
    _runtime.LoadScene(1);
    _runtime.StepFrames(8, kStep);  // beyond the clip's length: it loops
    EXPECT_TRUE(Audio().Music().IsPlaying());
    Audio().PlayMusic(*_clip);  // the next level's start asks for the same music
    // One start in all: the load neither stopped nor restarted the track, and the repeated request
    // was taken as a duplicate.
    EXPECT_EQ(Plays().size(), 1u);
}

TEST_F(AudioManagerTest, RefusesUnusableArgumentsNamingTheClip) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float Volume, Delay, Pitch;
    };
    // NaN appears for all three arguments because it makes ordered comparisons false, so a plain
    // test for "below zero" would let it through.
    for (const Case c : {Case{1, 0, 0}, Case{1, 0, -1}, Case{1, 0, nan}, Case{1, 0, inf}, Case{-0.5f, 0, 1},
                         Case{nan, 0, 1}, Case{1, -1, 1}, Case{1, nan, 1}}) {
        SCOPED_TRACE(testing::Message() << c.Volume << " " << c.Delay << " " << c.Pitch);
        for (const auto player : {AudioPlayerKind::Music, AudioPlayerKind::Effect}) {
            // The refusal must come out of the call itself, as no Step is made that could report
            // it later.
            try {
                if (player == AudioPlayerKind::Music) {
                    Audio().PlayMusic(*_clip, c.Volume, c.Delay, c.Pitch);
                } else {
                    Audio().PlayEffect(*_clip, c.Volume, c.Delay, c.Pitch);
                }
                ADD_FAILURE() << "accepted";
            } catch (const std::invalid_argument& e) {
                EXPECT_NE(std::string(e.what()).find("'tone'"), std::string::npos) << e.what();
            }
        }
    }
    // The arguments are checked before a sound starts, so a refused call leaves no record.
    EXPECT_TRUE(Plays().empty());
}

// A device that has run out of voices.
class RefusingBackend : public AudioBackend {
public:
    // Stands for a failure at the moment of starting, after the arguments have been accepted.
    VoiceId Start(std::shared_ptr<const AudioClipData>, const AudioPlayRecord&) override {
        throw std::runtime_error("no free voice");
    }
    void Stop(VoiceId) override {}
    bool IsPlaying(VoiceId, double) override { return false; }
};

TEST_F(AudioManagerTest, ADeviceThatCannotStartASoundIsLoggedAndNotRaised) {
    Audio().SetBackend(std::make_unique<RefusingBackend>());
    int heard = 0;
    const Connection listening = Audio().AddPlayListener([&](const AudioPlayRecord&) { ++heard; });
    LogCapture log;
    bool completed = false;
    // A start that fails inside the call returns handle 0, and its completion is not called.
    EXPECT_EQ(Audio().PlayEffect(*_clip, 1, 0, 1, false, [&] { completed = true; }), 0u);
    Audio().PlayEffect(*_clip, 1, 0.25f);
    Audio().PlayMusic(*_clip);
    // Allows duplicates so that this request is not dropped as a repeat of the one before it.
    Audio().PlayMusic(*_clip, 1, 0.25f, 1, true, true);
    // Runs 0.5 s, past both delays of 0.25 s. Two starts fail inside their calls and two during
    // these steps, which gives the four errors.
    _runtime.StepFrames(4, kStep);
    EXPECT_EQ(log.Errors().size(), 4u);
    for (const std::string& error : log.Errors()) {
        EXPECT_NE(error.find("'tone'"), std::string::npos) << error;
        EXPECT_NE(error.find("no free voice"), std::string::npos) << error;
    }
    // Listeners hear of sounds that really started, so a failed start is not announced.
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Audio().Effects().ActiveCount(), 0);
    EXPECT_FALSE(Audio().Music().Clip());
}

TEST_F(AudioManagerTest, TheDeviceBackendSoundsThePlaysAndReportsTheirEnd) {
    // A loopback device mixes into memory when asked instead of playing on its own, so the test
    // controls how far the sound has got.
    auto device = OpenAlAudioBackend::OpenLoopback(8000);
    // Taken before ownership moves to the manager; it stays valid as long as the manager keeps
    // this backend.
    OpenAlAudioBackend& loopback = *device;
    Audio().SetBackend(std::move(device));
    EXPECT_THROW(Audio().NullBackend(), std::logic_error);
    std::vector<std::string> heard;
    const Connection listening =
        Audio().AddPlayListener([&](const AudioPlayRecord& play) { heard.push_back(play.Clip); });
    bool completed = false;
    Audio().PlayEffect(*_clip, 1, 0, 1, false, [&] { completed = true; });
    EXPECT_EQ(heard, std::vector<std::string>{"tone"});
    // One second of game time is twice the clip's length, yet the effect is not over: with this
    // backend the end depends on what the device has mixed, not on the game clock.
    _runtime.StepFrames(8, kStep);  // game time runs, the loopback device has not mixed yet
    EXPECT_FALSE(completed);
    loopback.Render(8000);  // one second of output: past the clip's end
    // Rendering alone does not call back; the manager notices the finished voice in the next Step
    // and then runs the completion.
    _runtime.Step(kStep);
    EXPECT_TRUE(completed);
}

}  // namespace
}  // namespace engine
