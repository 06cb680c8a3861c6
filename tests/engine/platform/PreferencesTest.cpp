/*
 * Tests the static Preferences functions: how the store's path is chosen, when the file is opened,
 * and what happens if it cannot be used. The open store is state shared between calls and held by
 * the fixture's Runtime, so tests use SetStorePath to close it or to switch files. An empty path
 * there returns to the one derived from the environment.
 */
#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "support/ScopedEnvironment.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using tests::ScopedEnvironment;

class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest() {
        _dir = fs::temp_directory_path() / ("preferences-facade-" + std::to_string(getpid()));
        // The folder is removed but not created again, so a test that needs it must make it or
        // rely on the store to do so.
        fs::remove_all(_dir);
    }
    ~PreferencesTest() override {
        Preferences::SetStorePath({});  // closes the store before its folder goes
        fs::remove_all(_dir);
    }
    Runtime _runtime;  // holds the store
    fs::path _dir;
};

TEST_F(PreferencesTest, TheDefaultFileComesFromTheEnvironment) {
    struct Case {
        const char* overridePath;
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    // The override path wins, then XDG_DATA_HOME, then HOME. A relative XDG_DATA_HOME is ignored,
    // and empty strings count as unset.
    const std::vector<Case> cases = {
        {"/tmp/custom/p.db", "/xdg", "/home/u", "/tmp/custom/p.db"},
        {nullptr, "/xdg", "/home/u", "/xdg/screw-puzzle/preferences.db"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/screw-puzzle/preferences.db"},
        {nullptr, "relative/xdg", "/home/u", "/home/u/.local/share/screw-puzzle/preferences.db"},
        {"", "", "/home/u", "/home/u/.local/share/screw-puzzle/preferences.db"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        ScopedEnvironment env;
        env.Set("SCREW_PREFERENCES_PATH", c.overridePath);
        env.Set("XDG_DATA_HOME", c.xdgDataHome);
        env.Set("HOME", c.home);
        EXPECT_EQ(Preferences::DefaultStorePath(), fs::path(c.expected));
        EXPECT_EQ(Preferences::StorePath(), fs::path(c.expected));
        // Only the path is asked for here; the store opens on first use, so nothing is opened at
        // this place.
        Preferences::SetStorePath("/set/by/runner.db");
        EXPECT_EQ(Preferences::StorePath(), fs::path("/set/by/runner.db"));
        // Without this, the next case would still get the runner's path from StorePath.
        Preferences::SetStorePath({});
    }
}

TEST_F(PreferencesTest, TheStoreOpensOnFirstUseInAFolderItCreates) {
    ScopedEnvironment env;
    env.Set("XDG_DATA_HOME", _dir.c_str());
    // An override inherited from the calling shell would otherwise win over XDG_DATA_HOME.
    env.Set("SCREW_PREFERENCES_PATH", nullptr);
    Preferences::SetStorePath({});
    Preferences::SetInt("priv_accept", 1);
    EXPECT_TRUE(Preferences::HasKey("priv_accept"));
    EXPECT_TRUE(fs::exists(_dir / "screw-puzzle" / "preferences.db"));

    Preferences::SetStorePath({});  // closes; the next use reopens the same file
    EXPECT_EQ(Preferences::GetInt("priv_accept"), 1);
}

TEST_F(PreferencesTest, ACorruptStoreIsLoggedOnceAndTheRunGoesOnInMemoryLeavingTheFileAlone) {
    fs::create_directories(_dir);
    const fs::path path = _dir / "corrupt.db";
    const std::string garbage(3000, '\x7f');
    std::ofstream(path, std::ios::binary) << garbage;

    // Must exist before the first use of the store, since that is when the error is logged.
    LogCapture log;
    Preferences::SetStorePath(path);
    Preferences::SetInt("priv_accept", 1);
    EXPECT_EQ(Preferences::GetInt("priv_accept"), 1);
    EXPECT_TRUE(Preferences::HasKey("priv_accept"));

    // Three calls above used the store, yet one error is expected. The assertion also guards the
    // indexing below.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(path.string()), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("kept in memory"), std::string::npos) << log.Errors()[0];
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

}  // namespace
}  // namespace engine
