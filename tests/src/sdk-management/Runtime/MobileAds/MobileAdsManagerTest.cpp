/*
 * Checks that the ads hub passes calls to the one adapter bound by SetAction and does nothing
 * while none is bound. Recording adapters write name-prefixed entries into a list they share, so
 * one comparison shows both who was reached and in what order. SetAction initializes the adapter
 * before the binding changes, which is why a throwing Initialize leaves the earlier state in
 * place. The binding is static and outlasts a test, so the unbound case runs in a fresh process.
 */
#include "sdk-management/Runtime/MobileAds/MobileAdsManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "src/sdk-management/FreshProcess.h"

namespace Brindle::SDKManagement::Runtime {
namespace {

/// Records every call with the adapter's name; ShowInter and ShowReward keep the callbacks handed in.
class RecordingAdsAdapter : public MobileAdsSDKAdapter {
public:
    ENGINE_OBJECT_TYPE(RecordingAdsAdapter)

    RecordingAdsAdapter(std::string name, std::vector<std::string>& calls) : _calls(calls) {
        // The name prefixes each recorded call, which is how entries of two adapters in the same
        // list are told apart.
        SetName(std::move(name));
    }

    bool ReadyInter = false;
    bool ReadyReward = false;
    bool FailInitialize = false;
    AdCallback Reward, Close;

    void Initialize() override {
        // Recorded before the throw, so a failing attempt still shows up in the list.
        Record("Initialize");
        if (FailInitialize)
            throw std::runtime_error("no ads today");
    }
    void HideBanner() override { Record("HideBanner"); }
    void ShowBanner() override { Record("ShowBanner"); }
    void ShowMRec() override { Record("ShowMRec"); }
    void HideMRec() override { Record("HideMRec"); }
    void ShowInter(AdCallback closeAction) override {
        Record("ShowInter");
        // The callback is kept and not run, so a test can prove that the hub does not call it and
        // then call it itself.
        Close = std::move(closeAction);
    }
    void ShowReward(AdCallback rewardAction, AdCallback closeAction) override {
        Record("ShowReward");
        Reward = std::move(rewardAction);
        Close = std::move(closeAction);
    }
    bool IsReadyReward() override {
        // Queries are recorded too, so a test can tell a false answer given by the adapter from
        // one given by the unbound hub.
        Record("IsReadyReward");
        return ReadyReward;
    }
    bool IsReadyInter() override {
        Record("IsReadyInter");
        return ReadyInter;
    }
    void ResetInterval() override { Record("ResetInterval"); }

private:
    void Record(const std::string& call) { _calls.push_back(Name() + "." + call); }
    // Only a reference is held: the list must be declared before the adapters and outlive them.
    std::vector<std::string>& _calls;
};

using Calls = std::vector<std::string>;

/// Calls every hub operation once.
void CallEveryOperation() {
    // The order must match the names in EveryOperationOf, because whole call lists are compared.
    MobileAdsManager::HideBanner();
    MobileAdsManager::ShowBanner();
    MobileAdsManager::ShowMRec();
    MobileAdsManager::HideMRec();
    MobileAdsManager::ResetInterval();
    MobileAdsManager::ShowInter([] {});
    MobileAdsManager::ShowReward([] {}, [] {});
    (void)MobileAdsManager::IsReadyInter();
    (void)MobileAdsManager::IsReadyReward();
}

// Builds the expected entries for one adapter: for "A" they run from "A.HideBanner" to
// "A.IsReadyReward", nine in all.
Calls EveryOperationOf(const std::string& name) {
    Calls calls;
    for (const char* op : {"HideBanner", "ShowBanner", "ShowMRec", "HideMRec", "ResetInterval", "ShowInter",
                           "ShowReward", "IsReadyInter", "IsReadyReward"})
        calls.push_back(name + "." + op);
    return calls;
}

TEST(MobileAdsManagerTest, UnboundHubDoesNothingAndAFailingInitializeLeavesItUnbound) {
    EXPECT_IN_FRESH_PROCESS([] {
        FreshChecks check;
        int callbacks = 0;
        MobileAdsManager::HideBanner();
        MobileAdsManager::ShowBanner();
        MobileAdsManager::ShowMRec();
        MobileAdsManager::HideMRec();
        MobileAdsManager::ResetInterval();
        MobileAdsManager::ShowInter([&] { ++callbacks; });
        MobileAdsManager::ShowReward([&] { ++callbacks; }, [&] { ++callbacks; });
        check.Expect(callbacks == 0, "no callback is called while unbound");
        check.Expect(!MobileAdsManager::IsReadyInter(), "IsReadyInter is false while unbound");
        check.Expect(!MobileAdsManager::IsReadyReward(), "IsReadyReward is false while unbound");

        Calls calls;
        RecordingAdsAdapter broken("broken", calls);
        // The adapter would answer true if it were asked, so the false answer after the failed
        // SetAction proves that it was not bound.
        broken.ReadyReward = true;
        broken.FailInitialize = true;
        bool threw = false;
        try {
            MobileAdsManager::SetAction(&broken);
        } catch (const std::runtime_error&) {
            threw = true;
        }
        check.Expect(threw, "SetAction raises the adapter's failure");
        check.Expect(!MobileAdsManager::IsReadyReward(), "still unbound after a failing Initialize");
        // A forwarded IsReadyReward would have added a second entry here.
        check.Expect(calls == Calls{"broken.Initialize"}, "only Initialize reached the adapter");

        threw = false;
        try {
            // A null adapter is refused with an exception; it is not a way to unbind.
            MobileAdsManager::SetAction(nullptr);
        } catch (const engine::MissingReferenceError&) {
            threw = true;
        }
        check.Expect(threw, "an absent adapter raises MissingReferenceError");
        return check.Failures();
    });
}

TEST(MobileAdsManagerTest, BindingReachesOnlyTheLatestAdapterAndPassesCallbacksThrough) {
    Calls calls;
    RecordingAdsAdapter a("A", calls), b("B", calls);
    // Only A reports a ready interstitial, so the answer from IsReadyInter reveals which adapter
    // is bound.
    a.ReadyInter = true;

    MobileAdsManager::SetAction(&a);
    EXPECT_EQ(calls, Calls{"A.Initialize"});
    calls.clear();

    int rewarded = 0, closed = 0;
    MobileAdsManager::ShowReward([&] { ++rewarded; }, [&] { ++closed; });
    // Both callbacks must have reached the adapter before they are called below.
    ASSERT_TRUE(a.Reward && a.Close);
    EXPECT_EQ(rewarded + closed, 0) << "the hub calls neither callback itself";
    a.Reward();
    EXPECT_EQ(rewarded, 1) << "the first callback handed in is the reward callback";
    a.Close();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(MobileAdsManager::IsReadyInter()) << "A's answer";
    calls.clear();

    struct Rebind {
        const char* name;
        RecordingAdsAdapter* adapter;
        Calls expected;
    };
    // Each expected list starts with one Initialize, followed by the nine operations. Were a
    // rebound adapter held twice, its operations would appear twice.
    Calls againA = {"A.Initialize"}, toB = {"B.Initialize"};
    for (const auto& c : EveryOperationOf("A"))
        againA.push_back(c);
    for (const auto& c : EveryOperationOf("B"))
        toB.push_back(c);
    // The order of the cases matters: the first rebinds A while it is still bound, and the second
    // leaves B bound for the checks after the loop.
    const std::vector<Rebind> cases = {
        {"the same adapter again: initialized again, still reached once per call", &a, againA},
        {"another adapter: initialized, then the only one reached", &b, toB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        MobileAdsManager::SetAction(c.adapter);
        CallEveryOperation();
        EXPECT_EQ(calls, c.expected);
    }
    EXPECT_FALSE(MobileAdsManager::IsReadyInter()) << "B's answer now";

    a.FailInitialize = true;
    // A's Initialize throws, so B stays bound and receives the banner call.
    EXPECT_THROW(MobileAdsManager::SetAction(&a), std::runtime_error);
    calls.clear();
    MobileAdsManager::ShowBanner();
    EXPECT_EQ(calls, Calls{"B.ShowBanner"}) << "a failing Initialize keeps the binding before it";
}

}  // namespace
}  // namespace Brindle::SDKManagement::Runtime
