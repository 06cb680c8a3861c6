/*
 * Checks the time zone and country queries of DeviceInfo in two settings: against environment
 * variables set per case, and against a scripted Java side. For the second, ScriptedAndroid wires
 * named fake objects into a chain, installs a bridge that hands out the classes at its head and
 * switches the platform to Android. A query then walks from FindClass through the objects to a
 * string. The fakes share one FakeJava, which logs each step in order and can make a chosen step
 * throw, so tests compare whole call paths as well as results.
 */
#include "engine/platform/DeviceInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/PlatformInfo.h"
#include "support/ScopedEnvironment.h"

namespace engine {
namespace {

using tests::ScopedEnvironment;

TEST(DeviceInfoTest, TheTimeZoneIdIsReadAfreshAndPassedThrough) {
    // Each pair is the TZ value and the id expected back. "Not/A_Zone" comes back as it is, so the
    // id is not checked against known zones, while a leading colon is dropped: ":Europe/Paris"
    // gives "Europe/Paris".
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"UTC", "UTC"},
        {"Europe/Berlin", "Europe/Berlin"},
        {"Asia/Tokyo", "Asia/Tokyo"},
        {"Not/A_Zone", "Not/A_Zone"},
        {"CET-1CEST", "CET-1CEST"},  // a POSIX rule: the process's zone, not the host's
        {":Europe/Paris", "Europe/Paris"},
    };
    for (const auto& [tz, expected] : cases) {
        // The cases run in one process, so an id remembered from the first would already fail at
        // "Europe/Berlin".
        ScopedEnvironment env;
        env.Set("TZ", tz);
        EXPECT_EQ(DeviceInfo::TimeZoneId(), expected);
    }
}

TEST(DeviceInfoTest, TheCountryComesFromTheCurrentLocaleOnEveryCall) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // The columns are in order of precedence: the first row gives DE although the later variables
    // name JP and FR. An empty or null entry gives way to the next column, and the codeset or
    // modifier is cut off, so "sr_RS@latin" gives RS. "C" and no locale at all give US, but a bare
    // language gives an empty string.
    const std::vector<Case> cases = {
        {"de_DE.UTF-8", "ja_JP", "fr_FR", "DE"},
        {nullptr, "ja_JP.UTF-8", "fr_FR", "JP"},
        {"", "", "pt_BR.UTF-8", "BR"},
        {nullptr, nullptr, "sr_RS@latin", "RS"},
        {nullptr, nullptr, "fr", ""},  // a locale without a country
        {nullptr, nullptr, "C.UTF-8", "US"},
        {nullptr, nullptr, nullptr, "US"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        ScopedEnvironment env;
        env.Set("LC_ALL", c.lcAll);
        env.Set("LC_MESSAGES", c.lcMessages);
        env.Set("LANG", c.lang);
        EXPECT_EQ(DeviceInfo::Country(), c.expected);
    }
}

// A scripted Java side: objects answer method calls and field reads from tables, and every call
// is recorded.
struct FakeJava {
    // Entries read "owner.member" or "FindClass name". One list for all the fakes keeps the order
    // of calls across different objects.
    std::vector<std::string> calls;
    // Keys are spelled as in the call log, such as "context.getResources". An entry is not used
    // up: each matching call throws while it is present.
    std::map<std::string, std::string> failures;  // call -> Java exception message
};

// Keeps a reference to the FakeJava, which must therefore outlive every use of the object. The
// name given here is only the prefix in the log, not a lookup key.
class FakeObject : public JavaObject {
public:
    FakeObject(FakeJava& java, std::string name) : _java(java), _name(std::move(name)) {}
    // Methods and fields share this table: "getResources" is called and "currentActivity" is read,
    // yet both are looked up here by bare name.
    std::map<std::string, std::shared_ptr<JavaObject>> objects;
    std::map<std::string, std::string> strings;

    std::shared_ptr<JavaObject> CallObject(std::string_view method) override { return Object(method); }
    std::string CallString(std::string_view method) override {
        // Recording comes first, so a scripted failure wins over the table. A string missing from
        // the script throws std::out_of_range rather than JavaError, which keeps a gap in the
        // script apart from a Java failure.
        Record(method);
        return strings.at(std::string(method));
    }
    std::shared_ptr<JavaObject> GetObjectField(std::string_view field) override { return Object(field); }

private:
    std::shared_ptr<JavaObject> Object(std::string_view member) {
        Record(member);
        auto it = objects.find(std::string(member));
        // A member missing from the table answers null, which is how erasing "currentActivity"
        // simulates a device without an activity.
        return it == objects.end() ? nullptr : it->second;
    }
    void Record(std::string_view member) {
        const std::string call = _name + "." + std::string(member);
        // Logged before the failure lookup, so a call that throws still appears in the log.
        _java.calls.push_back(call);
        if (auto it = _java.failures.find(call); it != _java.failures.end())
            throw JavaError(it->second);
    }
    FakeJava& _java;
    std::string _name;
};

// Forwards static access to an ordinary FakeObject, so the log shows that object's short name,
// "TimeZone.getDefault", and not the full Java class name.
class FakeClass : public JavaClass {
public:
    explicit FakeClass(std::shared_ptr<FakeObject> statics) : _statics(std::move(statics)) {}
    std::shared_ptr<JavaObject> CallStaticObject(std::string_view method) override {
        return _statics->CallObject(method);
    }
    std::shared_ptr<JavaObject> GetStaticObjectField(std::string_view field) override {
        return _statics->GetObjectField(field);
    }

private:
    std::shared_ptr<FakeObject> _statics;
};

class FakeBridge : public JavaBridge {
public:
    explicit FakeBridge(FakeJava& java) : _java(java) {}
    std::map<std::string, std::shared_ptr<FakeObject>> classes;
    std::shared_ptr<JavaClass> FindClass(std::string_view name) override {
        // Lookups are logged even when the class is unknown and the call ends in a JavaError.
        _java.calls.push_back("FindClass " + std::string(name));
        auto it = classes.find(std::string(name));
        if (it == classes.end())
            throw JavaError("ClassNotFoundException: " + std::string(name));
        // Each lookup wraps the same statics object anew, so changes a test makes to that object
        // are seen by later lookups.
        return std::make_shared<FakeClass>(it->second);
    }

private:
    FakeJava& _java;
};

// The Java side of an Android device, installed while it lives, with the platform set to Android.
struct ScriptedAndroid {
    ScriptedAndroid() {
        auto timeZoneClass = std::make_shared<FakeObject>(java, "TimeZone");
        auto zone = std::make_shared<FakeObject>(java, "zone");
        zone->strings["getID"] = "America/Sao_Paulo";
        timeZoneClass->objects["getDefault"] = zone;

        player = std::make_shared<FakeObject>(java, "Player");
        auto activity = std::make_shared<FakeObject>(java, "activity");
        auto context = std::make_shared<FakeObject>(java, "context");
        auto resources = std::make_shared<FakeObject>(java, "resources");
        auto configuration = std::make_shared<FakeObject>(java, "configuration");
        locale = std::make_shared<FakeObject>(java, "locale");
        // Padded and in lower case, so trimming or changing case on the way to the caller would
        // show in the result.
        locale->strings["getCountry"] = " br ";
        configuration->objects["locale"] = locale;
        resources->objects["getConfiguration"] = configuration;
        context->objects["getResources"] = resources;
        activity->objects["getApplicationContext"] = context;
        player->objects["currentActivity"] = activity;

        bridge = std::make_shared<FakeBridge>(java);
        bridge->classes["java.util.TimeZone"] = timeZoneClass;
        bridge->classes[std::string(JavaBridge::PlayerClassName)] = player;
        JavaBridge::Install(bridge);
        // An override needs a live Runtime; the runtime member already exists, since members are
        // constructed before this body runs.
        PlatformInfo::OverrideRunningPlatform(Platform::Android);
    }

    Runtime runtime;  // holds the platform override
    // Declared before the bridge and the objects that refer to it, so it is destroyed after these
    // members.
    FakeJava java;
    std::shared_ptr<FakeBridge> bridge;
    // Kept as members so that a test can change the script after construction, such as the country
    // or the current activity.
    std::shared_ptr<FakeObject> player, locale;
};

TEST(AndroidDeviceInfoTest, TheQueriesWalkTheJavaSideAndPassTheStringsThrough) {
    ScriptedAndroid android;
    EXPECT_EQ(DeviceInfo::TimeZoneId(), "America/Sao_Paulo");
    EXPECT_EQ(android.java.calls, (std::vector<std::string>{"FindClass java.util.TimeZone",
                                                            "TimeZone.getDefault", "zone.getID"}));
    // Without clearing, the comparison below would also see the three time zone calls.
    android.java.calls.clear();
    EXPECT_EQ(DeviceInfo::Country(), " br ");
    EXPECT_EQ(android.java.calls,
              (std::vector<std::string>{"FindClass " + std::string(JavaBridge::PlayerClassName),
                                        "Player.currentActivity", "activity.getApplicationContext",
                                        "context.getResources", "resources.getConfiguration",
                                        "configuration.locale", "locale.getCountry"}));
    // The same locale object now answers differently. The empty country must come through as it
    // is, without the US that the environment lookup falls back to.
    android.locale->strings["getCountry"] = "";
    EXPECT_EQ(DeviceInfo::Country(), "") << "asked again, not remembered";
}

TEST(AndroidDeviceInfoTest, AFailureOnTheJavaSideIsRaisedToTheCaller) {
    struct Case {
        const char* name;
        std::function<void(ScriptedAndroid&)> breakIt;
        std::string expected;
    };
    // Each breakIt runs on a complete, working device, so the one thing it breaks is the cause of
    // the error.
    const std::vector<Case> cases = {
        {"no current activity", [](ScriptedAndroid& t) { t.player->objects.erase("currentActivity"); },
         "currentActivity returned null"},
        {"exception in a call",
         [](ScriptedAndroid& t) { t.java.failures["context.getResources"] = "DeadObjectException"; },
         "DeadObjectException"},
        {"no bridge", [](ScriptedAndroid&) { JavaBridge::Install(nullptr); }, "No Java bridge is installed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedAndroid android;
        c.breakIt(android);
        try {
            (void)DeviceInfo::Country();
            // Reached only if the query returned normally. This failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "expected JavaError";
        } catch (const JavaError& e) {
            // The whole message is compared, so the Java exception text must arrive without
            // anything added.
            EXPECT_EQ(e.what(), c.expected);
        }
    }
}

}  // namespace
}  // namespace engine
