#include "sdk-management/Runtime/Privacy/PrivacyDataManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Runtime.h"
#include "engine/platform/Preferences.h"

namespace Brindle::SDKManagement::Runtime {
namespace {

class PrivacyDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        _folder = std::filesystem::temp_directory_path() /
                  ("sdk-privacy-" + std::string(test->name()) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        _store = _folder / "preferences.db";
    }
    void TearDown() override {
        engine::Preferences::SetStorePath({});  // closes the store before its folder goes
        std::filesystem::remove_all(_folder);
    }

    engine::Runtime _runtime;  // holds the store
    std::filesystem::path _folder, _store;
};

TEST_F(PrivacyDataManagerTest, AcceptanceSurvivesIntoTheNextRunAndAFreshInstallHasNone) {
    engine::Preferences::SetStorePath(_folder / "other.db");
    EXPECT_FALSE(PrivacyDataManager::IsPrivacyAccepted()) << "a fresh installation";

    // One run of the application marks the acceptance and ends at once, with no chance to flush
    // anything on the way out. No store is open when it starts, so nothing is shared with it.
    engine::Preferences::SetStorePath(_store);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PrivacyDataManager::SetInit();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The next run.
    EXPECT_TRUE(PrivacyDataManager::IsPrivacyAccepted());
    EXPECT_EQ(engine::Preferences::GetInt("priv_accept", -1), 1);
}

TEST_F(PrivacyDataManagerTest, AnyValueUnderTheKeyCountsAsAccepted) {
    engine::Preferences::SetStorePath(_store);
    engine::Preferences::SetString("priv_accept", "no");
    EXPECT_TRUE(PrivacyDataManager::IsPrivacyAccepted()) << "the value is not read";
    engine::Preferences::DeleteKey("priv_accept");
    EXPECT_FALSE(PrivacyDataManager::IsPrivacyAccepted());
}

}  // namespace
}  // namespace Brindle::SDKManagement::Runtime
