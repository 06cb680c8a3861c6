// Level scenes of the build list played through the game binary's headless runner, read back from
// its event trace: what a player's taps make the game do, with the real scene files and sounds.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "src/puzzle/GameRun.h"

namespace puzzle_test {
namespace {

constexpr double Frame = 1.0 / 60.0;

std::string ScrewName(int n) {
    return (n < 10 ? "Screw 0" : "Screw ") + std::to_string(n);
}

struct TimedExpectation {
    std::string Ev, Detail;  // clip or object
    int AfterTap;            // index into the case's taps
    double Seconds;
};

struct RunCase {
    const char* Name;
    int Level;
    std::vector<Tap> Taps;
    int ClearsAfterTap;  // -1: the level stays unfinished
    double ClearSeconds;
    int Drills;
    std::vector<TimedExpectation> Expected;
    friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.Name; }
};

class LevelRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(LevelRunTest, TheTraceShowsTheTapSequence) {
    const RunCase& c = GetParam();
    ScratchFolder folder;
    const GameRun run =
        RunLevel(c.Level, c.Taps, "--seconds 12 --until-scene " + std::to_string(c.Level + 1), folder.Path());
    ASSERT_EQ(run.Status, c.ClearsAfterTap < 0 ? 3 : 0) << run.Err;
    for (const TraceLine& line : run.Events("log"))
        EXPECT_NE(line.Level, "error") << "at " << line.T;

    // Each tap's press reaches its screw; the press's frame is the tap's time.
    const auto downs = run.Events("pointer-down");
    ASSERT_EQ(downs.size(), c.Taps.size());
    for (size_t i = 0; i < downs.size(); ++i)
        EXPECT_EQ(downs[i].Object, c.Taps[i].Object);
    EXPECT_EQ(run.Events("sound", "drill").size(), static_cast<size_t>(c.Drills));

    for (const TimedExpectation& e : c.Expected) {
        const double tap = downs[static_cast<size_t>(e.AfterTap)].T;
        double first = -1;
        for (const TraceLine& line : run.Events(e.Ev, e.Detail)) {
            if (line.T >= tap) {
                first = line.T;
                break;
            }
        }
        ASSERT_GE(first, 0) << e.Ev << " " << e.Detail << " after tap " << e.AfterTap;
        EXPECT_NEAR(first - tap, e.Seconds, Frame + 1e-6) << e.Ev << " " << e.Detail;
    }
    const auto scenes = run.Events("scene");
    if (c.ClearsAfterTap < 0) {
        EXPECT_EQ(scenes.size(), 1u) << "no level change";
        EXPECT_TRUE(run.Events("sound", "match").empty());
    } else {
        ASSERT_EQ(scenes.size(), 2u);
        EXPECT_EQ(scenes[1].Index, c.Level + 1);
        // Clear runs in the frame of the time line's end; the next scene loads in the frame after.
        EXPECT_NEAR(scenes[1].T - downs[static_cast<size_t>(c.ClearsAfterTap)].T, c.ClearSeconds + Frame,
                    Frame + 1e-6);
    }
}

std::vector<Tap> Spaced(const std::vector<int>& screws, double first, double gap) {
    std::vector<Tap> taps;
    for (size_t i = 0; i < screws.size(); ++i)
        taps.push_back({first + gap * static_cast<double>(i), ScrewName(screws[i])});
    return taps;
}

std::vector<Tap> Concat(std::vector<Tap> a, const std::vector<Tap>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Level 2's boards hold three screws each. Taking 1 and 3 leaves the top board hanging still on its
// middle pin; 8 and 9 leave the right board hanging on its top-left pin, behind every other screw.
// Red, blue, green, green, blue then fill the five slots without a triple.
const std::vector<int> FillLevel2{1, 3, 4, 8, 9};

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelRunTest,
    ::testing::Values(
        // The four screws tapped after that are refused (no drill) yet count as taken, so the fifth
        // tap's check, with no match, clears the level at 0.6 s.
        RunCase{"RefusedScrewsCountAsTakenAndTheLevelClearsWithoutAMatch",
                2,
                Concat(Spaced(FillLevel2, 1.0, 0.4), Spaced({2, 5, 6, 7}, 2.7, 0.1)),
                4,
                0.6,
                5,
                {{"sound", "pop", 0, 0.1}}},
        // With screws left untaken the full hand is final: the level stays.
        RunCase{"AFullHandLeavesTheLevelUnfinished",
                2,
                Concat(Spaced(FillLevel2, 1.0, 0.4), Spaced({6, 6}, 4.0, 0.5)),
                -1,
                0,
                5,
                {}},
        // Level 1: two reds hang the left board on its blue pin, which is taken next; once the
        // board has fallen, the third red matches: the three are deactivated 1.6 s after that tap.
        // The blues follow; the last tap's match clears the level at 1.1 s.
        RunCase{"AMatchVanishesAndTheLastMatchClearsAtOnePointOne",
                1,
                {{1.0, ScrewName(1)},
                 {1.7, ScrewName(3)},
                 {2.4, ScrewName(2)},
                 {4.4, ScrewName(5)},
                 {5.1, ScrewName(4)},
                 {5.8, ScrewName(6)}},
                5,
                1.1,
                6,
                {{"sound", "match", 3, 0.6},
                 {"active", ScrewName(1), 3, 1.6},
                 {"active", ScrewName(3), 3, 1.6},
                 {"active", ScrewName(5), 3, 1.6},
                 {"sound", "match", 5, 0.6}}}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace puzzle_test
