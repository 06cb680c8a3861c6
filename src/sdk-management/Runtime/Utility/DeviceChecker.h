#pragma once
// The device's default time-zone id and the country code of its current locale, for game code.
// Every call asks the platform afresh; strings come back as the platform gives them (an empty
// country included), and a platform failure (engine::JavaError on Android) reaches the caller.

#include <string>

namespace Brindle::SDKManagement::Runtime {

class DeviceChecker {
public:
    static std::string GetDeviceTimeZone();
    static std::string GetDeviceCountry();

private:
    // The Android path, through the engine's Java bridge.
    static std::string GetTimeZoneAndroid();
    static std::string GetCountryAndroid();
};

}  // namespace Brindle::SDKManagement::Runtime
