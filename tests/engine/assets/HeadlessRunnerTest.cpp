// The game binary's headless runner (app/HeadlessRunner.cpp), run as a program on fixture scenes
// and input files: it reads scene files through engine/assets.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/Emulator.h"

namespace {

// What one run of the program left behind. A Status of -1 stands for a run without a normal exit.
struct RunResult {
    int Status = -1;
    std::string Out, Err;
};

// A file that cannot be opened gives an empty string and no error.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the game binary, headless unless `windowed` (then on the test environment's offscreen video).
RunResult Play(const std::string& arguments, bool windowed = false) {
    // The folder name includes the running test's name, so two tests do not share output files.
    // Several calls within one test do reuse it, which works because each call deletes the folder
    // before it returns.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("runner-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                      "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    // The program starts in the parent of the fixture folder, so arguments can say "fixtures/..."
    // and error messages repeat that short path on every machine. The line goes through a shell,
    // which handles the redirections and any quotes in the arguments. The two output streams go to
    // separate files, so a trace is never mixed with errors.
    const std::string command = std::string("cd ") + SCREW_FIXTURES_DIR + "/.. && " +
                                tests::EmulatorPrefix() + SCREW_PLAY_BINARY +
                                (windowed ? " " : " --headless ") + arguments + " >" +
                                (dir / "out").string() + " 2>" + (dir / "err").string();
    const int raw = std::system(command.c_str());
    RunResult result;
    // system() returns a wait status, not an exit code, and WEXITSTATUS has a meaning only when
    // WIFEXITED holds. The -1 matches none of the statuses the tests expect.
    result.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.Out = ReadAll(dir / "out");
    result.Err = ReadAll(dir / "err");
    std::filesystem::remove_all(dir);
    return result;
}

// Skips the newlines at the end, then searches back for the one before. For "a\nb\n" the end is 2
// and the start 1, which gives "b". With no earlier newline, as in "a\n", the line starts at 0.
std::string LastLine(const std::string& text) {
    const auto end = text.find_last_not_of('\n');
    const auto start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

TEST(HeadlessRunner, AScriptedRunWritesTheExpectedTrace) {
    // "--trace -" writes the trace to standard output, where Play collects it.
    const RunResult run =
        Play("--scene fixtures/scenes/runner.json --input fixtures/inputs/runner.json --trace -");
    ASSERT_EQ(run.Status, 0) << run.Err;
    // The trace is compared byte for byte, so order and number format count too. Times are frames
    // divided by 60 and rounded to six places: 0.116667 is frame 7, and the quit at 0.4 is frame
    // 24, as the last line's count says. The button in the input that names no object leaves a
    // logged error, and the run goes on.
    EXPECT_EQ(run.Out,
              R"trace({"t":0.016667,"ev":"scene","index":-1,"name":"runner"}
{"t":0.016667,"ev":"sound","player":"music","clip":"bgm","volume":1.0,"pitch":1.0,"loop":true}
{"t":0.033333,"ev":"log","level":"info","text":"button (1)"}
{"t":0.033333,"ev":"sound","player":"effect","clip":"click","volume":0.5,"pitch":1.0,"loop":false}
{"t":0.033333,"ev":"pointer-down","object":"Board/Button","x":540.0,"y":1344.0}
{"t":0.116667,"ev":"log","level":"info","text":"cover (1)"}
{"t":0.116667,"ev":"sound","player":"effect","clip":"pop","volume":1.0,"pitch":1.25,"loop":false}
{"t":0.116667,"ev":"active","object":"Board/Button","value":false}
{"t":0.116667,"ev":"destroy","object":"Cover"}
{"t":0.116667,"ev":"pointer-down","object":"Cover","x":540.0,"y":576.0}
{"t":0.216667,"ev":"pointer-down","object":null,"x":20.0,"y":20.0}
{"t":0.25,"ev":"log","level":"error","text":"input: no object \"Ghost\" to press"}
{"t":0.3,"ev":"application","event":"pause","value":true}
{"t":0.4,"ev":"application","event":"quit"}
{"t":0.4,"ev":"end","frames":24,"reason":"quit"}
)trace");
    // Runs the same arguments in a new process and expects identical output, which rules out
    // anything that depends on wall-clock time or memory addresses.
    EXPECT_EQ(Play("--scene fixtures/scenes/runner.json --input fixtures/inputs/runner.json --trace -").Out,
              run.Out)
        << "runs are repeatable";
}

// A UI button drawn over a hit shape: a drag that leaves it clicks nothing, a tap on it (aimed at
// its rectangle's centre) clicks it, and the shape beneath takes neither press.
TEST(HeadlessRunner, UIObjectsAreTappedAtTheirRectanglesAndClicksAreTraced) {
    const RunResult run = Play(
        "--scene fixtures/scenes/ui-runner.json --input fixtures/inputs/ui-runner.json --seconds 0.3 --trace "
        "-");
    ASSERT_EQ(run.Status, 0) << run.Err;
    // The first press, at 0.033333, is the drag and has no click after it. The second, at
    // 0.216667, is followed one frame later by the click and its effect on the screw. Both presses
    // show a null object, where a hit shape that took one would have been named. The 0.3 s limit
    // makes 18 frames of 1/60 s.
    EXPECT_EQ(run.Out,
              R"trace({"t":0.016667,"ev":"scene","index":-1,"name":"ui-runner"}
{"t":0.033333,"ev":"pointer-down","object":null,"x":540.0,"y":960.0}
{"t":0.216667,"ev":"pointer-down","object":null,"x":540.0,"y":960.0}
{"t":0.233333,"ev":"active","object":"Screw","value":false}
{"t":0.233333,"ev":"click","object":"Canvas/Panel/OK"}
{"t":0.3,"ev":"end","frames":18,"reason":"seconds"}
)trace");
}

// A drag that ends on a frame within rounding of its end time (0.01 + 0.14 is a hair short of
// 0.15 in floating point) is released there, so the tap after it makes a press of its own.
TEST(HeadlessRunner, ADragEndingWithinRoundingOfAFrameIsReleased) {
    const RunResult run = Play(
        "--scene fixtures/scenes/ui-runner.json --input fixtures/inputs/drag-release.json --seconds 0.3 "
        "--trace -");
    ASSERT_EQ(run.Status, 0) << run.Err;
    // Only the number of presses matters here, so the trace is searched for that event instead of
    // being compared whole. A drag still held when the tap begins would leave the count at 1.
    int presses = 0;
    // Each search starts one character past the last match, so no event is counted twice and the
    // loop ends at the first miss.
    for (auto at = run.Out.find(R"("ev":"pointer-down")"); at != std::string::npos;
         at = run.Out.find(R"("ev":"pointer-down")", at + 1))
        ++presses;
    EXPECT_EQ(presses, 2) << run.Out;
}

// One command line and how it must end. Status also decides which stream LastOut is compared with.
struct RunCase {
    // Passed through the shell as written, which is how '' reaches the program as an empty
    // argument.
    const char* Arguments;
    // 0 is a run that met its stop condition, or the help text. 2 is a refusal of an option or
    // file, or a trace that cannot be written. 3 is a run whose --until-scene had not been met
    // when another limit ended it.
    int Status;
    const char* LastOut;  // the trace's last line, or the one error line on standard error
};

TEST(HeadlessRunner, StopConditionsAndRefusalsGiveTheirExitStatus) {
    // Frame counts follow from the limits: 3 frames at 1/60 s end at 0.05, and 0.1 s at a delta of
    // 0.025 makes 4 frames. The oversized indices are 2^32 + 1 and 2^32 + 2, which would shrink to
    // the plausible 1 and 2 if cut to 32 bits, so they must be refused before any narrowing. 1e9
    // seconds at 1/60 s would be 6e10 frames, far above the limit of 10000000. Every write to
    // /dev/full fails for lack of space, which stands for a full disk.
    const RunCase cases[] = {
        {"--scene fixtures/scenes/runner.json --frames 3 --trace -", 0,
         R"({"t":0.05,"ev":"end","frames":3,"reason":"frames"})"},
        {"--scene fixtures/scenes/runner.json --seconds 0.1 --dt 0.025 --trace -", 0,
         R"({"t":0.1,"ev":"end","frames":4,"reason":"seconds"})"},
        {"--build-index 1 --until-scene 1 --trace -", 0,
         R"({"t":0.016667,"ev":"end","frames":1,"reason":"until-scene"})"},
        {"--scene fixtures/scenes/runner.json --until-scene 1 --seconds 0.05 --trace -", 3,
         R"({"t":0.05,"ev":"end","frames":3,"reason":"seconds"})"},
        {"--scene fixtures/scenes/missing.json --frames 1", 2,
         "screw_puzzle: fixtures/scenes/missing.json: $: no such file"},
        {"--scene fixtures/scenes/runner.json --input fixtures/inputs/missing.json", 2,
         "screw_puzzle: fixtures/inputs/missing.json: $: no such file"},
        {"--scene fixtures/scenes --frames 1", 2, "screw_puzzle: fixtures/scenes: $: a folder, not a file"},
        // Refused after its first object was built: the start scene is built once, before the trace.
        {"--scene fixtures/scenes/refused-start.json --frames 1", 2,
         R"(screw_puzzle: fixtures/scenes/refused-start.json: $.objects[1].components[0].type: unknown type "NoSuchComponent")"},
        {"--scene fixtures/scenes/runner.json --input fixtures/inputs", 2,
         "screw_puzzle: fixtures/inputs: $: a folder, not a file"},
        {"--scene fixtures/scenes/runner.json --input fixtures/builds/build.json", 2,
         "screw_puzzle: fixtures/builds/build.json: $: expected a list of actions, got object"},
        {"--scene fixtures/scenes/runner.json --input fixtures/inputs/bad-action.json", 2,
         "screw_puzzle: fixtures/inputs/bad-action.json: $[1].value: expected none, carrier or lan"},
        {"--scene fixtures/scenes/runner.json --input fixtures/inputs/bad-drag.json", 2,
         "screw_puzzle: fixtures/inputs/bad-drag.json: $[0].to: expected [x, y] in pixels"},
        {"--scene fixtures/inputs/runner.json", 2,
         "screw_puzzle: fixtures/inputs/runner.json: $: expected an object, got a list"},
        {"--build-index 99", 2, "..."},
        {"--frames many", 2, R"(screw_puzzle: --frames needs a number, got "many" (see --help))"},
        {"--build-index 4294967297", 2,
         R"(screw_puzzle: --build-index needs a whole number from 0 to 2147483647, got "4294967297" (see --help))"},
        {"--build-index 1 --until-scene 4294967298", 2,
         R"(screw_puzzle: --until-scene needs a whole number from 0 to 2147483647, got "4294967298" (see --help))"},
        {"--frames 1e12", 2,
         R"(screw_puzzle: --frames needs a whole number from 0 to 10000000, got "1e12" (see --help))"},
        {"--dt 1e-300", 2,
         R"(screw_puzzle: --dt needs a frame delta from 0.001 to 1/3 s, got "1e-300" (see --help))"},
        {"--seconds 1e9", 2,
         "screw_puzzle: --seconds over --dt makes more than 10000000 frames (see --help)"},
        {"--scene '' --frames 1", 2, R"(screw_puzzle: --scene needs a file name, got "" (see --help))"},
        {"--headles --frames 1", 2, R"(screw_puzzle: unknown option "--headles" (see --help))"},
        {"--frames", 2, "screw_puzzle: --frames needs a value (see --help)"},
        {"--help", 0, "details: docs/runner.md"},
        {"--scene fixtures/scenes/runner.json --frames 3 --trace /dev/full", 2,
         "screw_puzzle: /dev/full: cannot write the trace"},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.Arguments);
        const RunResult run = Play(c.Arguments);
        EXPECT_EQ(run.Status, c.Status) << run.Err;
        if (c.Status == 2) {
            // A refused run must leave standard output empty, so a reader of the trace never gets
            // the start of one that was not carried out.
            EXPECT_TRUE(run.Out.empty()) << run.Out;
            // "..." marks the build index case, where only a part of the error is searched for and
            // the rest of its text is left open.
            if (std::string(c.LastOut) != "...")
                EXPECT_EQ(LastLine(run.Err), c.LastOut);
            else
                EXPECT_NE(run.Err.find("no scene at build index 99"), std::string::npos) << run.Err;
        } else {
            // For statuses 0 and 3 the last line is the trace's "end" event, or the closing line
            // of the help.
            EXPECT_EQ(LastLine(run.Out), c.LastOut);
        }
    }
}

TEST(HeadlessRunner, ATraceThatNamesAnInputIsRefusedAndTheInputKept) {
    // The test works on copies, because a failure here would overwrite the very files it names.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("runner-inputs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    const std::string fixtures = SCREW_FIXTURES_DIR;
    // Both sources are called runner.json, so each copy is named after its kind to keep them apart
    // in one folder. A copy left by an interrupted run is overwritten.
    for (const char* kind : {"scenes", "inputs"})
        std::filesystem::copy_file(fixtures + "/" + kind + "/runner.json",
                                   dir / (std::string(kind) + ".json"),
                                   std::filesystem::copy_options::overwrite_existing);
    const std::string scene = (dir / "scenes.json").string(), input = (dir / "inputs.json").string();
    // Read before the first run, so the comparisons below have the untouched contents.
    const std::string sceneText = ReadAll(scene), inputText = ReadAll(input);
    // The last spelling has an extra "." in the path. It names the same file with different text,
    // so comparing the arguments as strings would miss it.
    for (const std::string& trace : {scene, input, (dir / "." / "inputs.json").string()}) {
        SCOPED_TRACE(trace);
        std::string arguments = "--scene " + scene;
        arguments += " --input " + input;
        arguments += " --trace " + trace;
        const RunResult run = Play(arguments);
        EXPECT_EQ(run.Status, 2);
        // The message repeats the trace path as it was given, including the extra ".".
        EXPECT_NE(run.Err.find(trace + ": the trace would overwrite the input file"), std::string::npos)
            << run.Err;
        // The exit status alone would not show a file that was emptied before the refusal, so the
        // contents are compared after each run.
        EXPECT_EQ(ReadAll(scene), sceneText);
        EXPECT_EQ(ReadAll(input), inputText);
    }
    std::filesystem::remove_all(dir);
}

// The windowed game takes --trace too, and refuses the same way before it truncates anything.
TEST(HeadlessRunner, AWindowedTraceThatNamesTheSceneIsRefusedAndTheSceneKept) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("runner-window-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    const std::string scene = (dir / "scene.json").string();
    std::filesystem::copy_file(std::string(SCREW_FIXTURES_DIR) + "/scenes/runner.json", scene,
                               std::filesystem::copy_options::overwrite_existing);
    const std::string sceneText = ReadAll(scene);
    // The last argument leaves out --headless, so this goes through the windowed start. The same
    // file is given as scene and as trace.
    const RunResult run = Play("--scene " + scene + " --trace " + scene, true);
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find(scene + ": the trace would overwrite the input file"), std::string::npos)
        << run.Err;
    // Opening the trace for writing would already have emptied the scene, so equal text shows that
    // the refusal came first.
    EXPECT_EQ(ReadAll(scene), sceneText);
    std::filesystem::remove_all(dir);
}

}  // namespace
