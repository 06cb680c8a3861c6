/*
 * Checks when a board stays fixed, hinges on one screw or falls as screws are taken. The table
 * cases load a level, take screws one after another and compare the state of each board after
 * every step. The motion tests look closer: at the frame in which the hinge appears, at the swing
 * and fall, at a board that was moved, and at a board that covers a screw.
 */
#include "puzzle/Board.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "src/puzzle/PuzzleLevel.h"

namespace puzzle_test {
namespace {

// Board states as the pin test leaves them.
std::string StateOf(Board& board) {
    // The joint is asked first; only without one does the kinematic flag tell a fixed board from a
    // falling one.
    if (board.Joint())
        return "hinged on " + board.Joint()->ConnectedBody()->Owner().Name();
    return board.Rigidbody()->IsKinematic() ? "fixed" : "falling";
}

struct Step {
    std::string Tap;                  // empty: no tap, only the states
    std::vector<std::string> States;  // of the case's boards, in order, 0.3 s after the tap
};

// GoogleTest finds PrintTo by argument-dependent lookup and prints the case name instead of the
// raw bytes of the struct.
struct BoardCase {
    const char* Name;
    LevelPlan Level;
    std::vector<Step> Steps;
    friend void PrintTo(const BoardCase& c, std::ostream* os) { *os << c.Name; }
};

// Screws at plus or minus 0.5 from its centre pin this plate, and most cases place their pins
// there.
const BoardPlan PlateP{"P", {0, 0, 0}, {2, 2, 0.2f}};
const ScrewPlan FarAway{"X", ScrewColor::Yellow, {0, -4, 0}};  // pins no board

class BoardTest : public PuzzleLevel, public ::testing::WithParamInterface<BoardCase> {
protected:
    // A screw that no case taps, so that no case clears its level.
    void Load(LevelPlan plan) {
        // The plan is a copy, so the added screw never appears in the case's own data.
        plan.Screws.push_back({"Keeper", ScrewColor::Pink, {3, 4, 0}});
        PuzzleLevel::Load(plan);
    }
    // Taps go to the screw's own pointer-down: boards in these cases may cover screws.
    void PointerDown(const std::string& name) { Object(name).SendShapePointerDown(); }
};

TEST_P(BoardTest, BoardsHingeOnTheirLastPinAndFallWhenItGoes) {
    const BoardCase& c = GetParam();
    Load(c.Level);
    for (size_t i = 0; i < c.Steps.size(); ++i) {
        const Step& step = c.Steps[i];
        if (!step.Tap.empty())
            PointerDown(step.Tap);
        // Long enough for the hit shape of the taken screw to go off and for the boards to test
        // their pins one frame later.
        Advance(0.3);
        for (size_t b = 0; b < c.Level.Boards.size(); ++b) {
            // States is indexed by the board's place in the level plan, so each step needs one
            // state per board.
            EXPECT_EQ(StateOf(BoardNamed(c.Level.Boards[b].Name)), step.States[b])
                << "board " << c.Level.Boards[b].Name << " after step " << i << " (" << step.Tap << ")";
        }
    }
}

// A board hinges when a test finds exactly one pin left. Every board tests at the first take,
// wherever that is: a board held by S1 alone stays fixed until X goes, then hinges on S1. If S1
// itself goes first, the test finds no pin and the board stays fixed. In the shared case, taking A
// leaves P with S only, while Q still has S and B.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoardTest,
    ::testing::Values(BoardCase{"TwoPinsOneTaken",
                                {5,
                                 {{"S1", ScrewColor::Red, {-0.5f, 0.5f, 0}},
                                  {"S2", ScrewColor::Green, {0.5f, -0.5f, 0}}},
                                 {PlateP}},
                                {{"", {"fixed"}}, {"S1", {"hinged on S2"}}}},
                      BoardCase{"ThreePinsOneTaken",
                                {5,
                                 {{"S1", ScrewColor::Red, {-0.5f, 0.5f, 0}},
                                  {"S2", ScrewColor::Green, {0.5f, -0.5f, 0}},
                                  {"S3", ScrewColor::Blue, {0.5f, 0.5f, 0}}},
                                 {PlateP}},
                                {{"S1", {"fixed"}}}},
                      BoardCase{"HingedBoardFallsOnlyWhenItsPinGoes",
                                {5,
                                 {{"S1", ScrewColor::Red, {-0.5f, 0.5f, 0}},
                                  {"S2", ScrewColor::Green, {0.5f, -0.5f, 0}},
                                  FarAway},
                                 {PlateP}},
                                {{"S1", {"hinged on S2"}}, {"X", {"hinged on S2"}}, {"S2", {"falling"}}}},
                      // After its first test a board tests again only for takes that reach it.
                      BoardCase{"APinTakenAfterAFarTakeStillCounts",
                                {5,
                                 {{"S1", ScrewColor::Red, {-0.5f, 0.5f, 0}},
                                  {"S2", ScrewColor::Green, {0.5f, -0.5f, 0}},
                                  FarAway},
                                 {PlateP}},
                                {{"X", {"fixed"}}, {"S1", {"hinged on S2"}}}},
                      BoardCase{"LastPinTakenWhileFixedLeavesItFixed",
                                {5, {{"S1", ScrewColor::Red, {0, 0, 0}}, FarAway}, {PlateP}},
                                {{"S1", {"fixed"}}, {"X", {"fixed"}}}},
                      BoardCase{"SinglePinFromTheStartWaitsForTheFirstTake",
                                {5, {{"S1", ScrewColor::Red, {0, 0, 0}}, FarAway}, {PlateP}},
                                {{"", {"fixed"}}, {"X", {"hinged on S1"}}, {"S1", {"falling"}}}},
                      BoardCase{"BoardsSharingTheirLastPinAllHingeAndAllFall",
                                {5,
                                 {{"A", ScrewColor::Red, {-1.5f, 0.5f, 0}},
                                  {"B", ScrewColor::Green, {1.5f, 0.5f, 0}},
                                  {"S", ScrewColor::Blue, {0, 0, 0}}},
                                 {{"P", {-1, 0, 0}, {2, 2, 0.2f}}, {"Q", {1, 0, 0}, {2, 2, 0.2f}}}},
                                {{"A", {"hinged on S", "fixed"}},
                                 {"B", {"hinged on S", "hinged on S"}},
                                 {"S", {"falling", "falling"}}}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A suite of its own for tests without a parameter. They use the loader and PointerDown of the
// base but must not call GetParam.
class BoardMotionTest : public BoardTest {};

TEST_F(BoardMotionTest, TheTestRunsOneFrameAfterTheHitShapeGoesOffAndTheBoardSwingsAboutThePin) {
    Load({5,
          {{"S1", ScrewColor::Red, {-0.5f, 0.5f, 0}}, {"S2", ScrewColor::Green, {0.5f, -0.5f, 0}}},
          {PlateP}});
    Board& board = BoardNamed("P");
    PointerDown("S1");
    int shapeOffFrame = -1, hingeFrame = -1;
    // The loop stops at the first hinge, and the limit of 20 frames keeps a failing run finite.
    // Both events are looked for after the same step, so a hinge made in the frame the shape goes
    // off would give equal numbers and fail.
    for (int frame = 0; frame < 20 && hingeFrame < 0; ++frame) {
        runtime.Step(FrameTime);
        if (shapeOffFrame < 0 && !HitShapeOn("S1"))
            shapeOffFrame = frame;
        if (board.Joint())
            hingeFrame = frame;
    }
    ASSERT_GE(shapeOffFrame, 0);
    EXPECT_EQ(hingeFrame, shapeOffFrame + 1);

    const Vector3 pin = Object("S2").GetTransform().Position();
    // The anchor is stored in the board's local space, so it has to be transformed before it can
    // be compared with the pin.
    EXPECT_TRUE(Near(board.GetTransform().TransformPoint(board.Joint()->Anchor()), pin))
        << "anchored on the pin";
    Advance(1.0);
    EXPECT_GT(engine::Quaternion::Angle(board.GetTransform().Rotation(), engine::Quaternion::Identity()),
              10.0f)
        << "the board swings";
    EXPECT_TRUE(Near(board.GetTransform().TransformPoint(board.Joint()->Anchor()), pin, 0.05f))
        << "about the pin";
    // If the board tilted out of its plane, its local Z axis would leave the world Z axis.
    const engine::Vector3 axis = board.GetTransform().Rotation() * engine::Vector3{0, 0, 1};
    EXPECT_TRUE(Near(axis, {0, 0, 1}, 0.01f)) << "about its local Z axis";

    PointerDown("S2");
    Advance(1.0);
    // Swinging cannot reach this height: the board's origin is about 0.71 from the pin at y =
    // -0.5, so it stays above about -1.21 while hinged.
    EXPECT_LT(board.GetTransform().Position().y, -2.0f) << "it falls once its pin is taken";
}

TEST_F(BoardMotionTest, AFixedBoardMovedBetweenTakesIsReachedWhereItIsNow) {
    // P first holds on S1 and S2; moved over Y and Z, those are its pins.
    Load({5,
          {{"S1", ScrewColor::Red, {-0.5f, 0.5f, 0}},
           {"S2", ScrewColor::Green, {0.5f, -0.5f, 0}},
           {"Y", ScrewColor::Blue, {5.5f, 0.5f, 0}},
           {"Z", ScrewColor::Red, {6.5f, -0.5f, 0}},
           FarAway},
          {PlateP}});
    Board& board = BoardNamed("P");
    // X reaches no board, but as the first take it makes P test once at its old place. Only after
    // that do takes have to reach the board.
    PointerDown("X");  // the first test, with the box where it was made
    Advance(0.3);
    ASSERT_EQ(StateOf(board), "fixed");

    // Around the new centre, Y and Z sit where S1 and S2 sat: 5.5 - 6 = -0.5 and 6.5 - 6 = 0.5. A
    // board that still used its old place would ignore the take of Y.
    board.GetTransform().SetPosition({6, 0, 0});
    Advance(0.1);
    PointerDown("Y");
    Advance(0.3);
    EXPECT_EQ(StateOf(board), "hinged on Z");
}

TEST_F(BoardMotionTest, AScrewCoveredByABoardTakesNoTapUntilTheBoardHasFallen) {
    Load({5,
          {{"F1", ScrewColor::Red, {-1, 1, -0.5f}, 0.4f},
           {"F2", ScrewColor::Green, {1, 1, -0.5f}, 0.4f},
           {"Behind", ScrewColor::Blue, {0, 0, 0}, 0.4f}},
          {{"Front", {0, 0, -0.5f}, {3, 3, 0.2f}}}});
    TapNow("Behind");
    EXPECT_FALSE(ScrewNamed("Behind").Taken()) << "the front board takes the ray";
    TapNow("F1");
    Advance(0.3);
    TapNow("F2");
    // The falling state begins as soon as the last pin goes; the extra time lets the board drop
    // out of the ray's way before the next tap.
    Advance(1.5);
    EXPECT_EQ(StateOf(BoardNamed("Front")), "falling");
    TapNow("Behind");
    EXPECT_TRUE(ScrewNamed("Behind").Taken());
}

}  // namespace
}  // namespace puzzle_test
