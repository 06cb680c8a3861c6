#pragma once
// A building block for ads adapters: one banner ad unit, with its ids for both platforms.

#include <string>

#include "engine/assets/DataAsset.h"

namespace Brindle::SDKManagement::Runtime {

class BannarAd : public engine::DataAsset {
public:
    virtual void Initialize(std::string iOSID, std::string androidID) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;

protected:
    BannarAd() = default;
};

}  // namespace Brindle::SDKManagement::Runtime
