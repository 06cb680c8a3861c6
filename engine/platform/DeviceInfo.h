#pragma once
// Device queries: the default time-zone id and the country of the current locale. Each call asks
// the platform afresh, and the strings come back exactly as the platform gives them (an empty
// country included). Failures are raised to the caller; there is no fallback value.
//
// On Android (PlatformInfo::RunningPlatform) the answers come through the installed JavaBridge:
//   time zone: java.util.TimeZone.getDefault().getID()
//   country:   <player class>.currentActivity.getApplicationContext().getResources()
//                  .getConfiguration().locale.getCountry()
// Elsewhere they come from ICU: the host time zone (TZ, else /etc/localtime), and the country of
// the POSIX locale named by LC_ALL, else LC_MESSAGES, else LANG ("C" and "POSIX" are en_US_POSIX).

#include <string>

#include "engine/platform/JavaBridge.h"

namespace engine {

class DeviceInfo {
public:
    static std::string TimeZoneId();
    static std::string Country();

    /// The Android paths on their own, against a given bridge.
    static std::string TimeZoneIdFromJava(JavaBridge& bridge);
    static std::string CountryFromJava(JavaBridge& bridge);
};

}  // namespace engine
