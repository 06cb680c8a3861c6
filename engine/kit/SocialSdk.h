#pragma once
// The social-network SDK as the game sees it: the six operations its adapter calls, all on the main
// thread. The real SDK is outside the system; the engine ships FakeSocialSdk in its place. The
// process-wide instance is a FakeSocialSdk until replaced (tests install their own).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::kit {

class SocialSdk {
public:
    using InitCallback = std::function<void()>;
    /// Told whether the app is shown (true) or hidden (false) by the SDK's own screens.
    using HideCallback = std::function<void(bool isAppShown)>;

    virtual ~SocialSdk() = default;

    /// Starts the SDK. `onInitComplete` runs on the main thread once the SDK is initialized (inside
    /// this call, later, or never). `onHideApp` and `authResponse` may be absent.
    virtual void Init(InitCallback onInitComplete, HideCallback onHideApp,
                      std::optional<std::string> authResponse) = 0;
    /// Reports that the app was activated.
    virtual void ActivateApp() = 0;
    virtual void SetAutoLogAppEventsEnabled(bool enabled) = 0;
    virtual void SetAdvertiserIdCollectionEnabled(bool enabled) = 0;
    /// The advertising network's data-processing options, without and with country and state.
    virtual void SetDataProcessingOptions(std::vector<std::string> options) = 0;
    virtual void SetDataProcessingOptions(std::vector<std::string> options, int country, int state) = 0;

    /// The current runtime's SDK (a FakeSocialSdk until replaced); std::logic_error without a runtime.
    static SocialSdk& Instance();
    /// Replaces the current runtime's SDK; nullptr restores a fresh FakeSocialSdk.
    static void SetInstance(std::shared_ptr<SocialSdk> sdk);
};

}  // namespace engine::kit
