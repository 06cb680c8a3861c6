#pragma once
// A stand-in for the social-network SDK. It records every call, in order, as one line of text:
//   Init(onHideApp: none, authResponse: none)
//   ActivateApp()
//   SetAutoLogAppEventsEnabled(True)
//   SetAdvertiserIdCollectionEnabled(False)
//   SetDataProcessingOptions([])
//   SetDataProcessingOptions(["LDU"], 1, 1000)
// and reports each line to an optional observer (the headless runner's trace). Initialization
// calls back on the main thread as configured: inside Init, after a delay on the system clock
// (a task delay: it runs in the Continuations phase, see engine/async), or never. The completion
// callback runs inside engine::Guarded, so its failure is logged and does not reach Init's caller.

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/kit/SocialSdk.h"

namespace engine::kit {

enum class InitCompletion { Immediately, AfterDelay, Never };

class FakeSocialSdk : public SocialSdk {
public:
    void Init(InitCallback onInitComplete, HideCallback onHideApp,
              std::optional<std::string> authResponse) override;
    void ActivateApp() override;
    void SetAutoLogAppEventsEnabled(bool enabled) override;
    void SetAdvertiserIdCollectionEnabled(bool enabled) override;
    void SetDataProcessingOptions(std::vector<std::string> options) override;
    void SetDataProcessingOptions(std::vector<std::string> options, int country, int state) override;

    /// How later Init calls complete; `delayMilliseconds` is used by AfterDelay.
    void SetInitCompletion(InitCompletion mode, int delayMilliseconds = 0);
    /// Later Init calls throw this (null: they do not throw). Nothing is called back then.
    void SetInitFailure(std::exception_ptr failure) { _initFailure = std::move(failure); }
    /// Runs the callbacks of Init calls held back by Never, in call order.
    void CompletePendingInits();

    const std::vector<std::string>& Calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }
    void SetCallObserver(std::function<void(const std::string&)> observer) {
        _observer = std::move(observer);
    }

private:
    void Record(std::string call);

    InitCompletion _mode = InitCompletion::Immediately;
    int _delayMilliseconds = 0;
    std::exception_ptr _initFailure;
    std::vector<InitCallback> _pending;
    std::vector<std::string> _calls;
    std::function<void(const std::string&)> _observer;
};

}  // namespace engine::kit
