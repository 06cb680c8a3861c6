#pragma once
// The engine's bridge to the Java side of the Android player: class lookup by name, static method
// calls and static field reads on a class, instance method calls and field reads on an object.
// Only calls without arguments are needed. The Android player installs a bridge at start; on
// desktop none is installed and nothing uses it. A Java exception, or a null where an object was
// needed, is raised as JavaError.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class JavaError : public std::runtime_error {
public:
    explicit JavaError(const std::string& what) : std::runtime_error(what) {}
};

class JavaObject {
public:
    virtual ~JavaObject() = default;
    /// Calls an instance method that returns an object; null for a Java null.
    virtual std::shared_ptr<JavaObject> CallObject(std::string_view method) = 0;
    /// Calls an instance method that returns a string.
    virtual std::string CallString(std::string_view method) = 0;
    /// Reads an instance field that holds an object; null for a Java null.
    virtual std::shared_ptr<JavaObject> GetObjectField(std::string_view field) = 0;
};

class JavaClass {
public:
    virtual ~JavaClass() = default;
    virtual std::shared_ptr<JavaObject> CallStaticObject(std::string_view method) = 0;
    virtual std::shared_ptr<JavaObject> GetStaticObjectField(std::string_view field) = 0;
};

class JavaBridge {
public:
    virtual ~JavaBridge() = default;
    /// The class of that fully qualified name; throws JavaError when there is none.
    virtual std::shared_ptr<JavaClass> FindClass(std::string_view name) = 0;

    /// The engine's Android player class, and its static field holding the current activity.
    static constexpr std::string_view PlayerClassName = "com.screwpuzzle.engine.EnginePlayer";
    static constexpr std::string_view CurrentActivityField = "currentActivity";

    /// The installed bridge, or nullptr (desktop).
    static JavaBridge* Installed();
    /// Installs `bridge` in the current runtime (nullptr removes it); it ends with the runtime.
    static void Install(std::shared_ptr<JavaBridge> bridge);
};

}  // namespace engine
