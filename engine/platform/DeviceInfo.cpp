#include "engine/platform/DeviceInfo.h"

#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "engine/platform/PlatformInfo.h"

namespace engine {
namespace {

JavaBridge& RequireBridge() {
    JavaBridge* bridge = JavaBridge::Installed();
    if (bridge == nullptr)
        throw JavaError("No Java bridge is installed");
    return *bridge;
}

template <class T>
std::shared_ptr<T> NonNull(std::shared_ptr<T> value, std::string_view what) {
    if (!value)
        throw JavaError(std::string(what) + " returned null");
    return value;
}

std::string IcuHostTimeZoneId() {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    if (!zone)
        throw std::runtime_error("ICU could not detect the host time zone");
    icu::UnicodeString id;
    zone->getID(id);
    std::string result;
    id.toUTF8String(result);
    return result;
}

// The zone the process uses: TZ when set (a zone name, ":" and a zone name, or a POSIX rule such
// as "CET-1CEST", which ICU would not recognise and would answer with /etc/localtime instead),
// else the host's zone as ICU detects it.
std::string ProcessTimeZoneId() {
    const char* tz = std::getenv("TZ");
    if (tz != nullptr && *tz != '\0')
        return tz[0] == ':' && tz[1] != '\0' ? std::string(tz + 1) : std::string(tz);
    return IcuHostTimeZoneId();
}

// ICU computes its default locale once per process; read the environment on every call instead,
// by the same POSIX rules.
std::string PosixLocaleId() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return "C";
}

std::string IcuLocaleCountry() {
    std::string id = PosixLocaleId();
    id = id.substr(0, id.find_first_of(".@"));  // drop the codeset and the modifier
    if (id.empty() || id == "C" || id == "POSIX")
        id = "en_US_POSIX";
    const icu::Locale locale = icu::Locale::createCanonical(id.c_str());
    if (locale.isBogus())
        throw std::runtime_error("ICU cannot read the locale '" + id + "'");
    return locale.getCountry();
}

}  // namespace

std::string DeviceInfo::TimeZoneIdFromJava(JavaBridge& bridge) {
    auto zoneClass = bridge.FindClass("java.util.TimeZone");
    auto zone = NonNull(zoneClass->CallStaticObject("getDefault"), "java.util.TimeZone.getDefault()");
    return zone->CallString("getID");
}

std::string DeviceInfo::CountryFromJava(JavaBridge& bridge) {
    auto player = bridge.FindClass(JavaBridge::PlayerClassName);
    auto activity =
        NonNull(player->GetStaticObjectField(JavaBridge::CurrentActivityField), "currentActivity");
    auto context = NonNull(activity->CallObject("getApplicationContext"), "getApplicationContext()");
    auto resources = NonNull(context->CallObject("getResources"), "getResources()");
    auto configuration = NonNull(resources->CallObject("getConfiguration"), "getConfiguration()");
    auto locale = NonNull(configuration->GetObjectField("locale"), "Configuration.locale");
    return locale->CallString("getCountry");
}

std::string DeviceInfo::TimeZoneId() {
    if (PlatformInfo::RunningPlatform() == Platform::Android)
        return TimeZoneIdFromJava(RequireBridge());
    return ProcessTimeZoneId();
}

std::string DeviceInfo::Country() {
    if (PlatformInfo::RunningPlatform() == Platform::Android)
        return CountryFromJava(RequireBridge());
    return IcuLocaleCountry();
}

}  // namespace engine
