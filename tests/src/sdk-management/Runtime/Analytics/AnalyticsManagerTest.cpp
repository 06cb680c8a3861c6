/*
 * Checks how the static analytics hub passes calls to the adapters bound to it, using adapters
 * that write each call into a shared list. The unbound state is checked in a new process, because
 * bindings last as long as the process and another test may already have made some. The second
 * test then grows one chain from A to A, B and finally A, B, B, so its sections depend on their
 * order.
 */
#include "sdk-management/Runtime/Analytics/AnalyticsManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "src/sdk-management/FreshProcess.h"

namespace Brindle::SDKManagement::Runtime {
namespace {

using Calls = std::vector<std::string>;

/// Records "<name>.<operation>(<argument>)"; queries answer the configured values.
class RecordingAnalyticsAdapter : public AnalyticsSDKAdapter {
public:
    ENGINE_OBJECT_TYPE(RecordingAnalyticsAdapter)

    RecordingAnalyticsAdapter(std::string name, Calls& calls) : _calls(calls) { SetName(std::move(name)); }

    bool Ready = false;
    // Shared by the three text queries; absent until a test sets it.
    std::optional<std::string> Answer;
    // Makes only the string overload of FailedEvent throw; the integer one still succeeds.
    bool FailFailedByName = false;

    // The argument's type is part of the record, so a call routed to the wrong overload shows up
    // as a different string.
    void StartEvent(int stageNo) override { Record("StartEvent(int " + std::to_string(stageNo) + ")"); }
    void FailedEvent(int stageNo) override { Record("FailedEvent(int " + std::to_string(stageNo) + ")"); }
    void CompleteEvent(int stageNo) override { Record("CompleteEvent(int " + std::to_string(stageNo) + ")"); }
    void DesignEvent(std::string name) override { Record("DesignEvent(" + name + ")"); }
    void StartEvent(std::string name) override { Record("StartEvent(string " + name + ")"); }
    void FailedEvent(std::string name) override {
        // Recorded before the throw, so a failing call still leaves its trace in the list.
        Record("FailedEvent(string " + name + ")");
        if (FailFailedByName)
            throw std::runtime_error(Name() + " failed");
    }
    void CompleteEvent(std::string name) override { Record("CompleteEvent(string " + name + ")"); }
    void SetCustomDimension01(std::string value) override { Record("SetCustomDimension01(" + value + ")"); }
    void SetCustomDimension02(std::string value) override { Record("SetCustomDimension02(" + value + ")"); }
    void SetCustomDimension03(std::string value) override { Record("SetCustomDimension03(" + value + ")"); }
    std::optional<std::string> GetRemoteConfigsValueAsString(std::string key) override {
        Record("GetRemoteConfigsValueAsString(" + key + ")");
        return Answer;
    }
    std::optional<std::string> GetRemoteConfigsValueAsString(std::string key,
                                                             std::string defaultValue) override {
        // The default is recorded but never returned, which lets a test see that it was passed on
        // without mistaking it for the answer.
        Record("GetRemoteConfigsValueAsString(" + key + ", " + defaultValue + ")");
        return Answer;
    }
    bool IsRemoteConfigsReady() override {
        Record("IsRemoteConfigsReady()");
        return Ready;
    }
    std::optional<std::string> GetRemoteConfigsContentAsString() override {
        Record("GetRemoteConfigsContentAsString()");
        return Answer;
    }

private:
    void Record(const std::string& call) { _calls.push_back(Name() + "." + call); }
    // A reference, so several adapters can append to one list and their relative order is visible;
    // the list must outlive them.
    Calls& _calls;
};

TEST(AnalyticsManagerTest, UnboundHubDoesNothingAndAnswersAbsent) {
    // Results are gathered as text because the child process reports through its exit code and
    // stderr; a plain EXPECT failing in there would not change that exit code.
    EXPECT_IN_FRESH_PROCESS([] {
        FreshChecks check;
        // These ten calls have no check of their own: they pass by returning, since an escaping
        // exception would keep the child from reporting success.
        AnalyticsManager::DesignEvent("d");
        AnalyticsManager::StartEvent(1);
        AnalyticsManager::StartEvent("s");
        AnalyticsManager::FailedEvent(1);
        AnalyticsManager::FailedEvent("f");
        AnalyticsManager::CompleteEvent(1);
        AnalyticsManager::CompleteEvent("c");
        AnalyticsManager::SetCustomDimension01("1");
        AnalyticsManager::SetCustomDimension02("2");
        AnalyticsManager::SetCustomDimension03("3");
        // The negation tests for absence, so even an empty string as answer would fail here.
        check.Expect(!AnalyticsManager::GetRemoteConfigsValueAsString("key"), "value query is absent");
        check.Expect(!AnalyticsManager::GetRemoteConfigsValueAsString("key", "fallback"),
                     "value query with a default is absent, not the default");
        check.Expect(!AnalyticsManager::GetRemoteConfigsContentAsString(), "content query is absent");
        check.Expect(!AnalyticsManager::IsRemoteConfigsReady(), "not ready");
        bool threw = false;
        try {
            AnalyticsManager::SetAction(nullptr);
        } catch (const engine::MissingReferenceError&) {
            // Only this error type is caught; another one would leave the check and fail the test.
            threw = true;
        }
        check.Expect(threw, "an absent adapter raises MissingReferenceError");
        check.Expect(!AnalyticsManager::IsRemoteConfigsReady(), "still unbound after the absent adapter");
        return check.Failures();
    });
}

TEST(AnalyticsManagerTest, BindingsAddUpInOrderAndQueriesAnswerWithTheLastAdapter) {
    // One process-wide hub: bindings made here stay, so the test walks one growing chain.
    Calls calls;
    // Both adapters write to the same list, so "A before B" can be read straight from its order.
    RecordingAnalyticsAdapter a("A", calls), b("B", calls);
    AnalyticsManager::SetAction(&a);
    EXPECT_TRUE(calls.empty()) << "binding calls no adapter operation";

    // Differs from the default passed below, so the query shows that the adapter's answer wins
    // over "dflt".
    a.Answer = "from A";
    AnalyticsManager::StartEvent(3);
    AnalyticsManager::StartEvent("three");
    EXPECT_EQ(AnalyticsManager::GetRemoteConfigsValueAsString("k", "dflt"), "from A");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(calls, (Calls{"A.StartEvent(int 3)", "A.StartEvent(string three)",
                            "A.GetRemoteConfigsValueAsString(k, dflt)"}));

    AnalyticsManager::SetAction(&b);
    // A and B now disagree on both queries: true against false, "from A" against absent. A hub
    // that kept the first answer, or preferred a present one, would fail the cases below.
    a.Ready = true;
    b.Answer = std::nullopt;
    struct Case {
        const char* name;
        std::function<void()> call;
        Calls expected;
    };
    const std::vector<Case> cases = {
        {"an event reaches A then B with the same argument",
         [] { AnalyticsManager::DesignEvent("tap"); },
         {"A.DesignEvent(tap)", "B.DesignEvent(tap)"}},
        {"integer and string overloads stay apart",
         [] {
             // Two calls in a row show that the first reaches both adapters before the second
             // begins: A7, B7, then A2, B2.
             AnalyticsManager::CompleteEvent(7);
             AnalyticsManager::FailedEvent(2);
         },
         {"A.CompleteEvent(int 7)", "B.CompleteEvent(int 7)", "A.FailedEvent(int 2)",
          "B.FailedEvent(int 2)"}},
        {"a query asks A then B and answers B's false over A's true",
         [] { EXPECT_FALSE(AnalyticsManager::IsRemoteConfigsReady()); },
         {"A.IsRemoteConfigsReady()", "B.IsRemoteConfigsReady()"}},
        {"a text query answers B's absent over A's text",
         [] { EXPECT_EQ(AnalyticsManager::GetRemoteConfigsContentAsString(), std::nullopt); },
         {"A.GetRemoteConfigsContentAsString()", "B.GetRemoteConfigsContentAsString()"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty list but keeps the bindings, so expectations name only
        // its own calls.
        calls.clear();
        c.call();
        EXPECT_EQ(calls, c.expected);
    }

    calls.clear();
    // Stays set to the end of the test, so the last section uses an operation that this flag
    // doesn't affect.
    a.FailFailedByName = true;
    EXPECT_THROW(AnalyticsManager::FailedEvent("boss"), std::runtime_error);
    EXPECT_EQ(calls, Calls{"A.FailedEvent(string boss)"}) << "B is not called after A's failure";

    // Binding B again appends a second link instead of being ignored; one call then leaves three
    // records. It also shows that the exception above left the earlier bindings in place.
    AnalyticsManager::SetAction(&b);
    calls.clear();
    AnalyticsManager::SetCustomDimension01("x");
    EXPECT_EQ(calls,
              (Calls{"A.SetCustomDimension01(x)", "B.SetCustomDimension01(x)", "B.SetCustomDimension01(x)"}))
        << "an adapter bound twice is reached twice";
}

}  // namespace
}  // namespace Brindle::SDKManagement::Runtime
