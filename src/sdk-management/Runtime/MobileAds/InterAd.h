#pragma once
// A building block for ads adapters: one interstitial ad unit, with its ids for both platforms.

#include <functional>
#include <string>

#include "engine/assets/DataAsset.h"

namespace Brindle::SDKManagement::Runtime {

class InterAd : public engine::DataAsset {
public:
    virtual void Initialize(std::string iOSID, std::string androidID) = 0;
    /// `closeAction` is the caller's callback for the ad's closing.
    virtual void Show(std::function<void()> closeAction) = 0;
    virtual bool Ready() = 0;

protected:
    InterAd() = default;
};

}  // namespace Brindle::SDKManagement::Runtime
