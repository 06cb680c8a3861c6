/*
 * Checks that the device's time zone and country are looked up afresh on every call, by two
 * routes. The host test rewrites TZ and LANG between calls and compares both answers each time.
 * The Android test overrides the platform and installs a fake Java bridge, whose answers it then
 * changes through the pointer the fixture keeps. The same pointer gives the number of string calls
 * made and can make the activity vanish, so one test covers fresh answers, empty answers and
 * errors.
 */
#include "sdk-management/Runtime/Utility/DeviceChecker.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/PlatformInfo.h"
#include "support/ScopedEnvironment.h"

namespace Brindle::SDKManagement::Runtime {
namespace {

using tests::ScopedEnvironment;

TEST(DeviceCheckerTest, HostAnswersFollowTheEnvironmentOnEveryCall) {
    ScopedEnvironment env;
    // In the POSIX locale order both of these outrank LANG, so a value inherited from the shell
    // could mask the LANG that each case sets.
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", nullptr);
    struct Case {
        const char* tz;
        const char* lang;
        const char* timeZone;
        const char* country;
    };
    // Asked in sequence: each answer must come from the environment of that moment.
    const std::vector<Case> cases = {
        {"Asia/Tokyo", "ja_JP.UTF-8", "Asia/Tokyo", "JP"},
        {"Europe/Berlin", "de_DE.UTF-8", "Europe/Berlin", "DE"},
        {"UTC", "fr", "UTC", ""},  // a locale without a country answers an empty string
        {"America/New_York", "pt_BR", "America/New_York", "BR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tz) + " " + c.lang);
        env.Set("TZ", c.tz);
        env.Set("LANG", c.lang);
        EXPECT_EQ(DeviceChecker::GetDeviceTimeZone(), c.timeZone);
        EXPECT_EQ(DeviceChecker::GetDeviceCountry(), c.country);
    }
}

/// A Java side of strings: every call is counted, and the answers can change between calls.
class CountingJava : public engine::JavaBridge {
public:
    // One kind of object serves every step of a lookup: object calls and field reads answer with
    // another Object whatever name is asked for, so a chain of any length can end in CallString.
    struct Object : engine::JavaObject {
        // Not owned. The fixture's shared pointer keeps the CountingJava alive while objects and
        // classes point back to it.
        CountingJava* java;
        explicit Object(CountingJava* j) : java(j) {}
        std::shared_ptr<engine::JavaObject> CallObject(std::string_view) override {
            return std::make_shared<Object>(java);
        }
        std::string CallString(std::string_view method) override {
            // Only string calls are counted, so the objects passed on the way to an answer don't
            // affect the total.
            ++java->Calls;
            return method == "getID" ? java->TimeZone : java->Country;
        }
        std::shared_ptr<engine::JavaObject> GetObjectField(std::string_view) override {
            return std::make_shared<Object>(java);
        }
    };
    struct Class : engine::JavaClass {
        CountingJava* java;
        explicit Class(CountingJava* j) : java(j) {}
        std::shared_ptr<engine::JavaObject> CallStaticObject(std::string_view) override {
            return std::make_shared<Object>(java);
        }
        std::shared_ptr<engine::JavaObject> GetStaticObjectField(std::string_view) override {
            // Only static field reads look at this flag; static method calls still succeed. A
            // query therefore fails here only if its chain reads a static field, as the test
            // expects of the country.
            if (java->NoActivity)
                return nullptr;
            return std::make_shared<Object>(java);
        }
    };
    std::shared_ptr<engine::JavaClass> FindClass(std::string_view) override {
        return std::make_shared<Class>(this);
    }

    std::string TimeZone = "Asia/Tokyo", Country = "JP";
    bool NoActivity = false;
    int Calls = 0;
};

class DeviceCheckerAndroidTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlatformInfo::OverrideRunningPlatform(engine::Platform::Android);
        engine::JavaBridge::Install(_java);
    }
    engine::Runtime _runtime;  // holds the platform override and the bridge
    std::shared_ptr<CountingJava> _java = std::make_shared<CountingJava>();
};

TEST_F(DeviceCheckerAndroidTest, EveryQueryGoesToJavaAgainAndFailuresReachTheCaller) {
    EXPECT_EQ(DeviceChecker::GetDeviceTimeZone(), "Asia/Tokyo");
    EXPECT_EQ(DeviceChecker::GetDeviceCountry(), "JP");
    _java->TimeZone = " Etc/GMT+3 ";
    _java->Country = "";
    EXPECT_EQ(DeviceChecker::GetDeviceTimeZone(), " Etc/GMT+3 ") << "returned untrimmed";
    EXPECT_EQ(DeviceChecker::GetDeviceCountry(), "");
    // Two rounds of two queries, each ending in one string call, give 4; a cached answer would
    // leave the count lower.
    EXPECT_EQ(_java->Calls, 4) << "nothing is cached";

    _java->NoActivity = true;
    EXPECT_THROW(DeviceChecker::GetDeviceCountry(), engine::JavaError);
    // With no bridge there is no Java side to ask, and this must also surface as a JavaError, not
    // as an empty string.
    engine::JavaBridge::Install(nullptr);
    EXPECT_THROW(DeviceChecker::GetDeviceTimeZone(), engine::JavaError);
}

}  // namespace
}  // namespace Brindle::SDKManagement::Runtime
