/*
 * Imitates a social SDK by writing each SDK call down as text and passing it to an observer if one
 * is set. Init then either throws the configured failure or treats its callback as the current
 * mode says: run at once, run after a delay, or hold until CompletePendingInits. The hide callback
 * is noted as set or none and not kept.
 */
#include "engine/kit/FakeSocialSdk.h"

#include <utility>

#include "engine/async/FireAndForget.h"
#include "engine/async/TaskScheduler.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"

namespace engine::kit {
namespace {

void CallBack(const SocialSdk::InitCallback& callback) {
    if (callback)
        Guarded("Social SDK init callback", callback);
}

// Takes the callback by value so that the coroutine owns it across the delay, when Init has long
// returned.
Task<> CallBackAfter(int milliseconds, SocialSdk::InitCallback callback) {
    co_await Delay(milliseconds);
    CallBack(callback);
}

std::string OptionList(const std::vector<std::string>& options) {
    std::string text = "[";
    // Options A and B give ["A", "B"]; an empty list gives [].
    for (size_t i = 0; i < options.size(); ++i)
        text += (i > 0 ? ", \"" : "\"") + options[i] + "\"";
    return text + "]";
}

}  // namespace

void FakeSocialSdk::Record(std::string call) {
    _calls.push_back(call);
    if (_observer)
        _observer(call);
}

void FakeSocialSdk::Init(InitCallback onInitComplete, HideCallback onHideApp,
                         std::optional<std::string> authResponse) {
    Record(std::string("Init(onHideApp: ") + (onHideApp ? "set" : "none") +
           ", authResponse: " + (authResponse ? "\"" + *authResponse + "\"" : "none") + ")");
    // Thrown after recording, so a failed Init still appears among the calls, but its callback is
    // not run.
    if (_initFailure)
        std::rethrow_exception(_initFailure);
    switch (_mode) {
        case InitCompletion::Immediately:
            CallBack(onInitComplete);
            break;
        case InitCompletion::AfterDelay:
            FireAndForget(CallBackAfter(_delayMilliseconds, std::move(onInitComplete)));
            break;
        case InitCompletion::Never:
            _pending.push_back(std::move(onInitComplete));
            break;
    }
}

void FakeSocialSdk::CompletePendingInits() {
    // Emptying _pending first means a callback may call Init again: the new callback waits for the
    // next completion instead of changing the vector being looped over.
    auto pending = std::exchange(_pending, {});
    for (const auto& callback : pending)
        CallBack(callback);
}

void FakeSocialSdk::ActivateApp() {
    Record("ActivateApp()");
}

void FakeSocialSdk::SetAutoLogAppEventsEnabled(bool enabled) {
    Record(std::string("SetAutoLogAppEventsEnabled(") + ToText(enabled) + ")");
}

void FakeSocialSdk::SetAdvertiserIdCollectionEnabled(bool enabled) {
    Record(std::string("SetAdvertiserIdCollectionEnabled(") + ToText(enabled) + ")");
}

void FakeSocialSdk::SetDataProcessingOptions(std::vector<std::string> options) {
    Record("SetDataProcessingOptions(" + OptionList(options) + ")");
}

void FakeSocialSdk::SetDataProcessingOptions(std::vector<std::string> options, int country, int state) {
    Record("SetDataProcessingOptions(" + OptionList(options) + ", " + std::to_string(country) + ", " +
           std::to_string(state) + ")");
}

// Affects later Init calls; a delay already running keeps the time it was started with.
void FakeSocialSdk::SetInitCompletion(InitCompletion mode, int delayMilliseconds) {
    _mode = mode;
    _delayMilliseconds = delayMilliseconds;
}

}  // namespace engine::kit
