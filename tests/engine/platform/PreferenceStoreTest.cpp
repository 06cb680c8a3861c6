/*
 * Runs PreferenceStore on real files in a temporary folder made anew for each test. Most tests
 * write through one store, let it close or die, and read through a second one on the same path, so
 * the values must have come from the file. Others give it files it cannot use and check the error,
 * or start from an empty file.
 */
#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

class PreferenceStoreTest : public ::testing::Test {
protected:
    PreferenceStoreTest() {
        // The process id keeps test programs running at the same time apart; the removal below
        // clears what an earlier run may have left.
        _dir = fs::temp_directory_path() / ("prefs-test-" + std::to_string(getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        _path = _dir / "preferences.db";
    }
    // Stores are locals of the test bodies, so they are closed by the time the folder is removed.
    ~PreferenceStoreTest() override { fs::remove_all(_dir); }

    fs::path _dir, _path;
};

TEST_F(PreferenceStoreTest, ValuesKeepTheirTypeAndSurviveReopening) {
    struct Case {
        std::string key;
        char type;  // 'i', 'f' or 's'
        int intValue;
        float floatValue;
        std::string stringValue;
    };
    // Covers both ends of the int range, an empty key, a key with SQL in it and text beyond ASCII.
    // The "nul" row passes a length of 3, since the literal would otherwise end at the zero byte
    // and store just "a".
    const std::vector<Case> cases = {
        {"priv_accept", 'i', 1, 0, ""},
        {"min", 'i', INT_MIN, 0, ""},
        {"max", 'i', INT_MAX, 0, ""},
        {"volume", 'f', 0, 0.1f, ""},
        {"tiny", 'f', 0, -1.5e-38f, ""},
        {"name", 's', 0, 0, "Grüße, 世界"},
        {"empty", 's', 0, 0, ""},
        {"nul", 's', 0, 0, std::string("a\0b", 3)},
        {"k'); DROP TABLE preferences;--", 's', 0, 0, "'quoted' \"both\""},
        {"", 'i', 7, 0, ""},
    };
    {
        // The enclosing block closes this store before the next one opens the file.
        PreferenceStore store(_path);
        for (const auto& c : cases) {
            if (c.type == 'i')
                store.SetInt(c.key, c.intValue);
            if (c.type == 'f')
                store.SetFloat(c.key, c.floatValue);
            if (c.type == 's')
                store.SetString(c.key, c.stringValue);
        }
    }
    PreferenceStore store(_path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(store.HasKey(c.key));
        // The value under its own type; the other getters give their defaults.
        EXPECT_EQ(store.GetInt(c.key, -99), c.type == 'i' ? c.intValue : -99);
        // Floats are compared exactly, so 0.1f must come back as the same float. The defaults
        // -9.5f and -99 occur in no row and cannot be mistaken for stored values.
        EXPECT_EQ(store.GetFloat(c.key, -9.5f), c.type == 'f' ? c.floatValue : -9.5f);
        EXPECT_EQ(store.GetString(c.key, "default"), c.type == 's' ? c.stringValue : "default");
    }
}

TEST_F(PreferenceStoreTest, OverwritingAndDeletingAKey) {
    PreferenceStore store(_path);
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_EQ(store.GetInt("k"), 0);
    store.SetInt("k", 5);
    // A key holds one value of one type: the string replaces the 5, so GetInt below falls back to
    // its default of -1.
    store.SetString("k", "five");
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "five");
    store.DeleteKey("k");
    // Deleting an absent key is allowed and must not throw.
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_EQ(store.GetString("k", "gone"), "gone");
}

TEST_F(PreferenceStoreTest, AWriteSurvivesTheProcessBeingKilledRightAfterIt) {
    // The child writes to the path computed before the fork, so both processes use the same folder
    // although their ids differ.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PreferenceStore store(_path);
        store.SetInt("priv_accept", 1);
        store.SetString("last", "written");
        // SIGKILL cannot be handled, so the store's destructor does not run and nothing is saved
        // on closing. The _exit after it keeps the child out of the rest of the test should raise
        // return.
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    // Checked before the parent opens a store, so the journal found is the one the killed child
    // left.
    EXPECT_TRUE(fs::exists(fs::path(_path.string() + "-wal"))) << "the store journals ahead";

    PreferenceStore store(_path);
    EXPECT_EQ(store.GetInt("priv_accept"), 1);
    EXPECT_EQ(store.GetString("last"), "written");
}

TEST_F(PreferenceStoreTest, AStoreThatCannotBeUsedIsReportedNamingTheFile) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path& dir)> prepare;
    };
    const std::vector<Case> cases = {
        {"garbage",
         [](const fs::path& dir) {
             std::ofstream(dir / "garbage.db") << std::string(5000, 'x');
             return dir / "garbage.db";
         }},
        {"a folder in its place",
         [](const fs::path& dir) {
             fs::create_directories(dir / "folder.db");
             return dir / "folder.db";
         }},
        {"missing folder", [](const fs::path& dir) { return dir / "no" / "such" / "preferences.db"; }},
        {"truncated database",
         [](const fs::path& dir) {
             fs::path path = dir / "truncated.db";
             {
                 // Closed at the end of this block, before the file is cut. The 500 values of 100
                 // bytes make at least 50,000 bytes, so a cut to 6000 loses most of them.
                 PreferenceStore store(path);
                 for (int i = 0; i < 500; ++i)
                     store.SetString("key" + std::to_string(i), std::string(100, 'v'));
             }
             fs::resize_file(path, 6000);
             return path;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = c.prepare(_dir);
        try {
            // Opening and reading are both inside the try, so the error may come from either.
            // "key499" is the last key written to the truncated database.
            PreferenceStore store(path);
            (void)store.GetString("key499");
            // FAIL returns from the test, so the first case without an error ends the loop.
            FAIL() << "expected PreferenceStoreError";
        } catch (const PreferenceStoreError& e) {
            // The message must hold the full path between single quotes.
            const std::string quoted = std::string(1, '\'').append(path.string()).append(1, '\'');
            EXPECT_NE(std::string(e.what()).find(quoted), std::string::npos) << e.what();
        }
    }
}

TEST_F(PreferenceStoreTest, AnEmptyFileIsAnEmptyStore) {
    // Leaves a file of zero bytes, which must open as a new store and take writes, unlike the
    // garbage above.
    std::ofstream(_path).close();
    PreferenceStore store(_path);
    EXPECT_FALSE(store.HasKey("priv_accept"));
    store.SetInt("priv_accept", 1);
    EXPECT_TRUE(store.HasKey("priv_accept"));
}

}  // namespace
}  // namespace engine
