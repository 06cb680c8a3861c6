/*
 * Tests the consent record by itself and the manager that stores the current one. The record turns
 * platform, region, build type and a map of ids into an opt-in answer. The manager takes its
 * record from the first check tool in the Privacy folder, or builds a default from the platform
 * when there is none. Its state is static and replaced by each successful start-up check or
 * reopened flow. Scripted tools hand back the prepared record, or wait for Deliver while Hold is
 * set, and the journal shows the order of calls.
 */
#include "sdk-management/Runtime/Privacy/PrivacyManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlatformInfo.h"
#include "sdk-management/Runtime/Initialize/SDKInitialize.h"
#include "src/sdk-management/SdkTestAssets.h"

namespace Brindle::SDKManagement::Runtime {
namespace {

using PrivacyData = PrivacyManager::PrivacyData;

// Fixture for the record alone: it needs no assets, scripts or manager state, only a runtime.
class PrivacyDataTest : public ::testing::Test {
protected:
    engine::Runtime _runtime;  // holds the build-type override
};

TEST_F(PrivacyDataTest, OptInRuleByPlatformRegionBuildAndConsentEntries) {
    struct Case {
        const char* name;
        bool ios, gdpr, att;
        std::map<int32_t, bool> consent;
        bool development;
        std::map<int32_t, bool> expected;  // id -> IsOptIn
    };
    // The rows fix an order of precedence. On iOS the tracking flag decides and the map is
    // ignored. Elsewhere a GDPR user goes by the map, and an id missing from it is out: with {89:
    // true, 7: false}, id 12 gives false. For anyone else a release build says yes, while a
    // development build reads the map, so an empty map means everyone out.
    const std::vector<Case> cases = {
        {"default record, Android release: everyone in",
         false,
         false,
         false,
         {},
         false,
         {{89, true}, {-1, true}, {12, true}}},
        {"default record, Android development: everyone out",
         false,
         false,
         false,
         {},
         true,
         {{89, false}, {-1, false}, {12, false}}},
        {"default record on iOS, release", true, false, false, {}, false, {{89, false}, {-1, false}}},
        {"default record on iOS, development", true, false, false, {}, true, {{89, false}, {-1, false}}},
        {"GDPR user goes by the map, release",
         false,
         true,
         false,
         {{89, true}, {7, false}},
         false,
         {{89, true}, {7, false}, {12, false}}},
        {"GDPR user goes by the map, development",
         false,
         true,
         false,
         {{89, true}, {7, false}},
         true,
         {{89, true}, {7, false}, {12, false}}},
        {"iOS with tracking authorized ignores GDPR and the empty map",
         true,
         true,
         true,
         {},
         false,
         {{89, true}, {-1, true}, {12, true}}},
        {"iOS refusal wins over a consenting map", true, false, false, {{89, true}}, true, {{89, false}}},
        {"not GDPR, refusing map: release ignores it",
         false,
         false,
         false,
         {{89, false}},
         false,
         {{89, true}}},
        {"not GDPR, refusing map: development reads it",
         false,
         false,
         false,
         {{89, false}},
         true,
         {{89, false}}},
        {"-1 is looked up like any id", false, true, false, {{-1, true}}, false, {{-1, true}, {89, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, since the answer depends on the build type and the override of
        // the previous case would otherwise still apply.
        engine::PlatformInfo::OverrideDevelopmentBuild(c.development);
        const PrivacyData record(c.ios, c.gdpr, c.att, std::make_shared<PrivacyData::ConsentMap>(c.consent));
        for (const auto& [id, optIn] : c.expected)
            EXPECT_EQ(record.IsOptIn(id), optIn) << "id " << id;
    }
}

TEST_F(PrivacyDataTest, TheRecordSharesTheMapItIsHandedAndRefusesNone) {
    engine::PlatformInfo::OverrideDevelopmentBuild(false);
    auto consent = std::make_shared<PrivacyData::ConsentMap>();
    // The GDPR flag is what makes the map count. Without it a release build would answer true for
    // 89 even before the entry is added.
    const PrivacyData record(false, true, false, consent);
    EXPECT_FALSE(record.IsOptIn(89));
    (*consent)[89] = true;
    EXPECT_TRUE(record.IsOptIn(89)) << "not a copy";
    // A missing map is refused when the record is built, so IsOptIn never meets a record without
    // one.
    EXPECT_THROW(PrivacyData(false, true, false, nullptr), std::invalid_argument);
}

using sdk_test::Journal;
using sdk_test::ScriptedCheckTool;
using Lines = std::vector<std::string>;

// Fixture for the manager with its scripted surroundings. The runtime is declared first, so
// scripts and assets are torn down while it still exists.
class PrivacyManagerTest : public ::testing::Test {
protected:
    PrivacyManagerTest() { engine::PlatformInfo::OverrideDevelopmentBuild(false); }

    void AddInitializer(const std::string& name, int id) {
        _assets.Add("Initialize", name, "sdk_test::ScriptedInitializer",
                    "{\"Id\": " + std::to_string(id) + "}");
    }
    /// Start-up's first steps: the initializers, then the consent state.
    engine::Task<> StartUp() {
        // EXPECT is used because the function returns a task, and the ASSERT macros work only in
        // functions returning void.
        EXPECT_TRUE(SDKInitialize::LoadInitializer().IsCompletedSuccessfully());
        return PrivacyManager::Initialize();
    }

    engine::Runtime _runtime;
    sdk_test::ScriptScope _scripts;
    sdk_test::ResourceRoot _assets;
};

TEST_F(PrivacyManagerTest, WithoutACheckToolTheDefaultRecordComesFromThePlatform) {
    // The expected ios value serves two checks, because the default record requires the tracking
    // prompt exactly when the platform is iOS.
    struct Case {
        const char* name;
        engine::Platform platform;
        bool development;
        bool ios;
        bool optIn;  // for every id
    };
    // Desktop behaves like Android. On iOS the default record has no tracking permission, so
    // everyone is out in both build types.
    const std::vector<Case> cases = {
        {"Android release", engine::Platform::Android, false, false, true},
        {"Android development", engine::Platform::Android, true, false, false},
        {"desktop release", engine::Platform::Linux, false, false, true},
        {"iOS release", engine::Platform::IOS, false, true, false},
        {"iOS development", engine::Platform::IOS, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both overrides must be in place before StartUp, which builds the default record from the
        // platform.
        engine::PlatformInfo::OverrideRunningPlatform(c.platform);
        engine::PlatformInfo::OverrideDevelopmentBuild(c.development);
        EXPECT_TRUE(StartUp().IsCompletedSuccessfully()) << "within the call";
        // The default record has an empty map, so all ids get the same answer, -1 included.
        for (int id : {89, -1, 4})
            EXPECT_EQ(PrivacyManager::IsOptIn(id), c.optIn) << "id " << id;
        EXPECT_EQ(PrivacyManager::IsIos(), c.ios);
        EXPECT_EQ(PrivacyManager::IsRequireAtt(), c.ios);
        EXPECT_FALSE(PrivacyManager::IsGDPRUser() || PrivacyManager::IsEUUser() ||
                     PrivacyManager::IsCalifolniaUser() || PrivacyManager::IsRequireOptCheck());
    }

    // The last case left iOS in force, where id 89 is opted out. If reopening the flow switched
    // initializers without a tool, A would leave an opt-out line.
    AddInitializer("A", 89);
    Journal().clear();
    EXPECT_TRUE(StartUp().IsCompletedSuccessfully());
    EXPECT_TRUE(PrivacyManager::ReOpenCmpFlow().IsCompletedSuccessfully()) << "no tool: done at once";
    EXPECT_EQ(Journal(), Lines{}) << "nothing logged, no initializer switched";
}

TEST_F(PrivacyManagerTest, ReopeningTheFlowStoresTheNewRecordThenSwitchesEachInitializerInOrder) {
    AddInitializer("A", 89);
    AddInitializer("B", -1);
    _assets.Add("Privacy", "tool1", "sdk_test::ScriptedCheckTool");
    _assets.Add("Privacy", "tool2", "sdk_test::ScriptedCheckTool");
    // The first record is not GDPR, so the later IsGDPRUser checks can tell the old record from
    // the new one.
    ScriptedCheckTool::Next = sdk_test::MakeRecord(false, false, false, {});
    ASSERT_TRUE(StartUp().IsCompletedSuccessfully());

    // The new map lists only 89: A is switched in, while B with id -1 is missing from it and is
    // switched out.
    ScriptedCheckTool::Next = sdk_test::MakeRecord(false, true, false, {{89, true}});
    ScriptedCheckTool::Hold = true;  // the flow is on screen until Deliver
    const auto flow = PrivacyManager::ReOpenCmpFlow();
    _runtime.StepFrames(3, 0.1f);
    EXPECT_FALSE(flow.IsCompleted());
    EXPECT_FALSE(PrivacyManager::IsGDPRUser()) << "the old record stays while the flow is shown";
    ScriptedCheckTool::Deliver(ScriptedCheckTool::Next);
    // One frame is enough for the waiting flow to resume, store the record and switch the
    // initializers.
    _runtime.Step(0.1f);
    ASSERT_TRUE(flow.IsCompletedSuccessfully());
    // All four queries answer true for a GDPR record, the California one included.
    EXPECT_TRUE(PrivacyManager::IsGDPRUser() && PrivacyManager::IsEUUser() &&
                PrivacyManager::IsCalifolniaUser() && PrivacyManager::IsRequireOptCheck());
    EXPECT_EQ(ScriptedCheckTool::LastList, SDKInitialize::ATPList);
    // Only the first tool in file order is ever asked; the lines name the bare asset.
    EXPECT_EQ(Journal(), (Lines{"tool1.CheckTarget", "tool1.LoadAndShowCmpFlow", "log: A Opt is True",
                                "A.OptIn", "log: B Opt is False", "B.OptOut"}));
}

TEST_F(PrivacyManagerTest, ARecordThatArrivesAfterItsToolIsGoneIsStored) {
    _assets.Add("Privacy", "tool", "sdk_test::ScriptedCheckTool");
    ScriptedCheckTool::Next = sdk_test::MakeRecord(false, false, false, {});
    ASSERT_TRUE(StartUp().IsCompletedSuccessfully());
    // From here on a tool answers only when Deliver is called, which leaves time to retire it in
    // between.
    ScriptedCheckTool::Hold = true;
    // Each call waits for its record while its tool ends; a retired tool stays dead, so the
    // start-up check gets a new one, first in file order.
    const std::vector<std::pair<const char*, std::function<engine::Task<>()>>> calls = {
        {"a reopened flow", [] { return PrivacyManager::ReOpenCmpFlow(); }},
        {"the start-up check", [this] {
             // The name sorts before "tool", so the new asset is the one that gets asked.
             _assets.Add("Privacy", "a-tool", "sdk_test::ScriptedCheckTool");
             return StartUp();
         }}};
    bool gdpr = false;
    for (const auto& [name, start] : calls) {
        SCOPED_TRACE(name);
        // The flag flips on every round, true and then false, so each delivered record differs
        // from the stored one and a lost update would show.
        gdpr = !gdpr;
        const auto call = start();
        _runtime.Step(0.1f);
        ASSERT_FALSE(call.IsCompleted());
        // The first loaded tool is the one now waiting; it is retired before its record arrives.
        engine::Resources::LoadAll<ScriptedCheckTool>("Privacy").front()->Retire();
        ScriptedCheckTool::Deliver(sdk_test::MakeRecord(false, gdpr, false, {}));
        _runtime.Step(0.1f);
        EXPECT_TRUE(call.IsCompletedSuccessfully());
        EXPECT_EQ(PrivacyManager::IsGDPRUser(), gdpr);
    }
}

TEST_F(PrivacyManagerTest, AFailingToolFailsTheCallAndLeavesTheRecord) {
    AddInitializer("A", 89);
    _assets.Add("Privacy", "tool", "sdk_test::ScriptedCheckTool");
    // The record that must survive both failures: GDPR, with 89 opted in.
    ScriptedCheckTool::Next = sdk_test::MakeRecord(false, true, false, {{89, true}});
    ASSERT_TRUE(StartUp().IsCompletedSuccessfully());

    struct Case {
        const char* name;
        bool fail;
        bool deliverNone;
    };
    for (const Case& c :
         {Case{"the tool's task faults", true, false}, Case{"the tool delivers no record", false, true}}) {
        SCOPED_TRACE(c.name);
        // Both settings are written for each case, so the fault of the first does not carry over
        // into the second.
        ScriptedCheckTool::Fail = c.fail;
        // In the faulting case the prepared record is a non-GDPR one, so storing it by mistake
        // would turn IsGDPRUser false.
        ScriptedCheckTool::Next = c.deliverNone ? nullptr : sdk_test::MakeRecord(true, false, false, {});
        Journal().clear();
        EXPECT_TRUE(PrivacyManager::Initialize().IsFaulted());
        EXPECT_TRUE(PrivacyManager::ReOpenCmpFlow().IsFaulted());
        // Each call reached the tool once, and A has no opt-in or opt-out line because the failure
        // comes before any switching.
        EXPECT_EQ(Journal(), (Lines{"tool.CheckTarget", "tool.LoadAndShowCmpFlow"}))
            << "no initializer switched";
        EXPECT_TRUE(PrivacyManager::IsGDPRUser() && PrivacyManager::IsOptIn(89)) << "the first record stays";
    }
}

}  // namespace
}  // namespace Brindle::SDKManagement::Runtime
