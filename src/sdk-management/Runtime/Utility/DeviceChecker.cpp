/*
 * Looks up the device's time zone and country, choosing at run time on each call between the Java
 * bridge on Android and the host's own lookup elsewhere.
 */
#include "sdk-management/Runtime/Utility/DeviceChecker.h"

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/PlatformInfo.h"

namespace Brindle::SDKManagement::Runtime {

namespace {

bool OnAndroid() {
    return engine::PlatformInfo::RunningPlatform() == engine::Platform::Android;
}

// Turns a missing bridge into a JavaError, so callers can handle it like other Java failures. Only
// the two Android functions come here, so a desktop host needs no bridge.
engine::JavaBridge& Bridge() {
    engine::JavaBridge* bridge = engine::JavaBridge::Installed();
    if (!bridge)
        throw engine::JavaError("DeviceChecker: no Java bridge is installed");
    return *bridge;
}

}  // namespace

// Off Android (desktop builds, the headless runner) the host OS answers the same two questions.
std::string DeviceChecker::GetDeviceTimeZone() {
    return OnAndroid() ? GetTimeZoneAndroid() : engine::DeviceInfo::TimeZoneId();
}

std::string DeviceChecker::GetDeviceCountry() {
    return OnAndroid() ? GetCountryAndroid() : engine::DeviceInfo::Country();
}

std::string DeviceChecker::GetTimeZoneAndroid() {
    return engine::DeviceInfo::TimeZoneIdFromJava(Bridge());
}

std::string DeviceChecker::GetCountryAndroid() {
    return engine::DeviceInfo::CountryFromJava(Bridge());
}

}  // namespace Brindle::SDKManagement::Runtime
