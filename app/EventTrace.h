#pragma once
// The headless runner's event trace: one JSON object per line, each with "t" (seconds of the run's
// clock) and "ev" (docs/trace.md). Times and other numbers are rounded to microseconds so that
// traces compare as text.

#include <cstdint>
#include <ostream>
#include <string>

#include "engine/core/FieldValue.h"

namespace engine {
class SceneObject;
struct AudioPlayRecord;
enum class LogLevel;
}  // namespace engine

class EventTrace {
public:
    explicit EventTrace(std::ostream& out) : _out(out) {}

    /// The time stamped on the events written from now on.
    void SetTime(double seconds) { _time = seconds; }

    void Scene(int buildIndex, const std::string& name);
    void Log(engine::LogLevel level, const std::string& text);
    void Sound(const engine::AudioPlayRecord& play);
    /// `object` is null when the pointer went down on nothing.
    void PointerDown(const engine::SceneObject* object);
    /// A UI click handler ran for `object`.
    void Click(const engine::SceneObject& object);
    void Active(const engine::SceneObject& object, bool value);
    void Destroy(const engine::SceneObject& object);
    void End(int64_t frames, const std::string& reason);

    /// "Root/Child/Leaf": the object's path of names, as input files name objects.
    static std::string PathOf(const engine::SceneObject& object);

private:
    void Write(const char* event, engine::FieldMap fields);

    std::ostream& _out;
    double _time = 0;
};
