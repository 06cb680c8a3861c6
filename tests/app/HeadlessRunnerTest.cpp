// The headless runner (app/HeadlessRunner.cpp) run in the test's process, where a component of the
// test's own can count what the run builds.

#include "app/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BuildCounter.h"

namespace app_test {
namespace {

TEST(HeadlessRunnerInProcess, TheStartSceneIsBuiltOnceAndCreatedAndStartedInTheFirstFrame) {
    BuildCounter::Reset();
    const auto trace =
        std::filesystem::temp_directory_path() /
        ("runner-built-once-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".jsonl");
    const std::string scene = SCREW_FIXTURES_DIR "/scenes/build-counter.json";
    const RunOptions options =
        ParseRunOptions({"--headless", "--scene", scene, "--frames", "2", "--trace", trace.string()});
    ASSERT_EQ(RunHeadless(options), 0);
    EXPECT_EQ(BuildCounter::Built, 2) << "two counters in the scene";
    EXPECT_EQ(BuildCounter::CreatedIn, (std::vector<int64_t>{1, 1}));
    EXPECT_EQ(BuildCounter::StartedIn, (std::vector<int64_t>{1, 1}));
    std::ifstream in(trace);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, R"({"t":0.016667,"ev":"scene","index":-1,"name":"build-counter"})");
    in.close();
    std::filesystem::remove(trace);
}

}  // namespace
}  // namespace app_test
