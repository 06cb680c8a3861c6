#pragma once
// The event trace of a run, headless or windowed: one JSON object per line, each with "t" (seconds
// of the run's clock) and "ev" (docs/trace.md). Times and other numbers are rounded to microseconds so that
// traces compare as text.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/FieldValue.h"
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
struct AudioPlayRecord;
enum class LogLevel;
}  // namespace engine

class EventTrace {
public:
    /// Events before an output is set are dropped (none are written before the first frame).
    void SetOutput(std::ostream& out) { _out = &out; }
    /// Whether a write failed (a full disk, a closed pipe): the trace is then incomplete.
    bool Failed() const { return _failed; }

    /// The time stamped on the events written from now on.
    void SetTime(double seconds) { _time = seconds; }

    void Scene(int buildIndex, const std::string& name);
    void Log(engine::LogLevel level, const std::string& text);
    void Sound(const engine::AudioPlayRecord& play);
    /// `object` is null when the pointer went down on nothing; `position` in screen pixels from the
    /// bottom-left.
    void PointerDown(const engine::SceneObject* object, engine::Vector2 position);
    /// A UI click handler ran for `object`.
    void Click(const engine::SceneObject& object);
    void Active(const engine::SceneObject& object, bool value);
    void Destroy(const engine::SceneObject& object);
    /// An application event passed on by the relay: "pause" or "focus" with its value, "quit".
    void Application(const std::string& event, std::optional<bool> value);
    void End(int64_t frames, const std::string& reason);

    /// "Root/Child/Leaf": the object's path of names, as input files name objects.
    static std::string PathOf(const engine::SceneObject& object);

private:
    void Write(const char* event, engine::FieldMap fields);

    std::ostream* _out = nullptr;
    double _time = 0;
    bool _failed = false;
};
