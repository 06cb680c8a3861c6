/*
 * Plays the SDK start-up sequence with scripted initializers and compares the shared journal with
 * the exact lines expected. A test adds assets to a resource root, loads the initializers, sets up
 * consent and then calls InitializeSDK, whose task ends within the call or after stepped frames.
 * The loaded initializers and their ids sit in static lists that a later load replaces, so results
 * depend on which step ran before. Journal order is the main evidence: it shows who was started,
 * with which flag, and what came after.
 */
#include "sdk-management/Runtime/Initialize/SDKInitialize.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/PlatformInfo.h"
#include "sdk-management/Runtime/MobileAds/MobileAdsManager.h"
#include "sdk-management/Runtime/Privacy/PrivacyManager.h"
#include "src/sdk-management/FreshProcess.h"
#include "src/sdk-management/SdkTestAssets.h"

namespace Brindle::SDKManagement::Runtime {
namespace {

using sdk_test::Journal;
using Lines = std::vector<std::string>;

const std::string kInitializer = "sdk_test::ScriptedInitializer";
const std::string kTool = "sdk_test::ScriptedCheckTool";

// The expected lines are compared as whole strings, so the three underscores, the asset name and
// the type in parentheses must match the logged text exactly.
std::string Started(const std::string& name) {
    return "log: ___" + name + " (" + kInitializer + ") initialize";
}
std::string Done(const std::string& name, bool flag) {
    return "log: ___" + name + " (" + kInitializer + ") initialized with optInFlag:" + engine::ToText(flag);
}
std::string Failed(const std::string& name) {
    return "error: ___" + name + " (" + kInitializer + ") initialize failed";
}

// Members are built before the constructor body runs, so the build-type override there already
// finds a runtime. The runtime is declared first and therefore destroyed last, after the assets
// and scripts.
class SDKInitializeTest : public ::testing::Test {
protected:
    SDKInitializeTest() { engine::PlatformInfo::OverrideDevelopmentBuild(false); }

    void AddInitializer(const std::string& name, int id, const std::string& behaviour = "complete") {
        // The settings are JSON text, for example {"Id": 89, "Behaviour": "complete"}; the name
        // goes in unescaped elsewhere, so behaviours must stay plain words.
        _assets->Add("Initialize", name, kInitializer,
                     "{\"Id\": " + std::to_string(id) + ", \"Behaviour\": \"" + behaviour + "\"}");
    }
    /// LoadInitializer and PrivacyManager::Initialize, as start-up runs them; clears the journal.
    void LoadAndInitializeConsent() {
        // The load has to come first because the consent check is handed the id list it produces.
        // The function returns void, which the ASSERT macros require.
        ASSERT_TRUE(SDKInitialize::LoadInitializer().IsCompletedSuccessfully());
        ASSERT_TRUE(PrivacyManager::Initialize().IsCompletedSuccessfully());
        Journal().clear();
    }

    std::unique_ptr<engine::Runtime> _runtime = std::make_unique<engine::Runtime>();
    sdk_test::ScriptScope _scripts;
    std::unique_ptr<sdk_test::ResourceRoot> _assets = std::make_unique<sdk_test::ResourceRoot>();
};

TEST_F(SDKInitializeTest, AnEmptyFolderGivesEmptyListsAndNothingToWaitFor) {
    LoadAndInitializeConsent();
    // The lists are held by pointer, so their presence is checked before the next lines look
    // inside; an empty folder gives empty lists, not null ones.
    ASSERT_TRUE(SDKInitialize::SDKInitializers && SDKInitialize::ATPList);
    EXPECT_TRUE(SDKInitialize::SDKInitializers->empty());
    EXPECT_TRUE(SDKInitialize::ATPList->empty());
    EXPECT_TRUE(SDKInitialize::InitializeSDK().IsCompletedSuccessfully()) << "within the call";
    EXPECT_EQ(Journal(), Lines{}) << "nothing is logged";
}

TEST_F(SDKInitializeTest, EachInitializerStartsInOrderWithTheFlagForItsOwnId) {
    AddInitializer("a", 89);
    AddInitializer("b", -1);
    AddInitializer("c", 89);
    _assets->Add("Privacy", "tool", kTool);
    // A GDPR record goes by its map alone. It lists only 89, so a and c get True, while b with id
    // -1 is not found and gets False.
    sdk_test::ScriptedCheckTool::Next = sdk_test::MakeRecord(false, true, false, {{89, true}});

    LoadAndInitializeConsent();
    // Ids stay in initializer order, with duplicates and -1 kept.
    EXPECT_EQ(*SDKInitialize::ATPList, (std::vector<int32_t>{89, -1, 89}));
    EXPECT_EQ(sdk_test::ScriptedCheckTool::LastList, SDKInitialize::ATPList) << "the list itself, not a copy";

    EXPECT_TRUE(SDKInitialize::InitializeSDK().IsCompletedSuccessfully());
    EXPECT_EQ(Journal(), (Lines{Started("a"), "a.Initialize(True)", Done("a", true),    //
                                Started("b"), "b.Initialize(False)", Done("b", false),  //
                                Started("c"), "c.Initialize(True)", Done("c", true)}));
}

TEST_F(SDKInitializeTest, AFailingInitializerCostsOnlyItsOwnLines) {
    // However b fails, its start and call lines are followed by the failed line, c still runs, and
    // the overall task succeeds.
    for (const char* behaviour : {"throw", "fault", "absent"}) {
        SCOPED_TRACE(behaviour);
        // The assets go before the runtime they were created under, the same order in which the
        // fixture tears down.
        _assets.reset();
        _runtime.reset();  // a fresh runtime and asset database for each case
        _runtime = std::make_unique<engine::Runtime>();
        engine::PlatformInfo::OverrideDevelopmentBuild(false);  // overrides end with their runtime
        // The script scope outlives the runtime swap, so it is attached to the new runtime before
        // assets naming scripted types are added.
        _scripts.AttachToCurrentRuntime();
        _assets = std::make_unique<sdk_test::ResourceRoot>();
        // No id and no check tool are set here; in a release build the default record opts
        // everyone in, hence True for all three.
        for (const auto& [name, how] : {std::pair{"a", "complete"}, {"b", behaviour}, {"c", "complete"}})
            _assets->Add("Initialize", name, kInitializer, std::string("{\"Behaviour\": \"") + how + "\"}");
        LoadAndInitializeConsent();
        EXPECT_TRUE(SDKInitialize::InitializeSDK().IsCompletedSuccessfully());
        EXPECT_EQ(Journal(), (Lines{Started("a"), "a.Initialize(True)", Done("a", true),  //
                                    Started("b"), "b.Initialize(True)", Failed("b"),      //
                                    Started("c"), "c.Initialize(True)", Done("c", true)}));
    }
}

TEST_F(SDKInitializeTest, APendingInitializerThatFailsLaterHoldsUpNoOther) {
    AddInitializer("a", -1, "pending");
    AddInitializer("b", -1);
    LoadAndInitializeConsent();
    const auto all = SDKInitialize::InitializeSDK();
    _runtime->StepFrames(3, 0.1f);
    EXPECT_FALSE(all.IsCompleted());
    // b is finished although a, started earlier, is still pending: each initializer is waited for
    // separately, and only the combined task stays open.
    EXPECT_EQ(Journal(), (Lines{Started("a"), "a.Initialize(True)", Started("b"), "b.Initialize(True)",
                                Done("b", true)}));
    sdk_test::ScriptedInitializer::Complete("a", /*fail=*/true);
    _runtime->StepFrames(2, 0.1f);
    EXPECT_TRUE(all.IsCompletedSuccessfully());
    EXPECT_EQ(Journal().back(), Failed("a"));
}

TEST_F(SDKInitializeTest, HubsAreBoundAfterEveryInitializerWithTheFirstAdsAdapterOnly) {
    AddInitializer("a", 89, "pending");
    _assets->Add("Ads", "adsA", "sdk_test::JournalingAdsAdapter");
    _assets->Add("Ads", "adsB", "sdk_test::JournalingAdsAdapter");
    _assets->Add("Privacy", "tool", kTool);
    // The map refuses 89 at first, so a is started with False.
    sdk_test::ScriptedCheckTool::Next = sdk_test::MakeRecord(false, true, false, {{89, false}});
    LoadAndInitializeConsent();

    const auto all = SDKInitialize::InitializeSDK();
    // Consent changes while the SDK starts: it was started opted out, the line shows the new flag.
    sdk_test::ScriptedCheckTool::Next = sdk_test::MakeRecord(false, true, false, {{89, true}});
    // The reopened flow switches a to opted in even though its start is still pending. The flag in
    // its final line is therefore looked up on completion, not remembered from the start.
    EXPECT_TRUE(PrivacyManager::ReOpenCmpFlow().IsCompletedSuccessfully());
    _runtime->StepFrames(2, 0.1f);
    EXPECT_FALSE(all.IsCompleted()) << "no time-out";
    sdk_test::ScriptedInitializer::Complete("a");
    _runtime->StepFrames(2, 0.1f);
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    MobileAdsManager::ShowBanner();
    // adsA is initialized only after a is done, and adsB leaves no line at all.
    EXPECT_EQ(Journal(),
              (Lines{Started("a"), "a.Initialize(False)", "tool.LoadAndShowCmpFlow", "log: a Opt is True",
                     "a.OptIn", Done("a", true), "adsA.Initialize", "adsA.ShowBanner"}));
}

TEST_F(SDKInitializeTest, AThrowingIdFaultsTheLoadAfterTheInitializerListWasReplaced) {
    AddInitializer("a", 5);
    ASSERT_TRUE(SDKInitialize::LoadInitializer().IsCompletedSuccessfully());
    // Keeps the first id list alive, so the later comparison can tell the same list from a new one
    // with equal contents.
    const auto ids = SDKInitialize::ATPList;
    // The second load finds both a and b, but reading b's id throws. The initializer list has been
    // replaced by then, while the id list has not.
    AddInitializer("b", 0, "badid");
    const auto load = SDKInitialize::LoadInitializer();
    EXPECT_TRUE(load.IsFaulted());
    EXPECT_EQ(SDKInitialize::SDKInitializers->size(), 2u);
    EXPECT_EQ(SDKInitialize::ATPList, ids) << "the ids keep their earlier list";
}

TEST_F(SDKInitializeTest, InitializeSdkBeforeAnyLoadFaultsAtOnce) {
    AddInitializer("a", 89);
    // The lists are static and other tests fill them, so only a new process is certain to start
    // with none loaded.
    EXPECT_IN_FRESH_PROCESS([] {
        FreshChecks check;
        const auto run = SDKInitialize::InitializeSDK();
        check.Expect(run.IsFaulted(), "faulted within the call");
        check.Expect(Journal().empty(), "no initializer started");
        return check.Failures();
    });
}

}  // namespace
}  // namespace Brindle::SDKManagement::Runtime
