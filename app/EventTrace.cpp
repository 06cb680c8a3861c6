/*
 * Turns run events into lines of JSON on one output stream. Each event method only gathers its own
 * fields, and Write adds the current time and event name, so the time must be set before the
 * events it applies to. Without an output, or after a failed write, events are dropped.
 */
#include "EventTrace.h"

#include <cmath>

#include "engine/assets/JsonValue.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace {

double Rounded(double value) {
    const double rounded = std::round(value * 1e6) / 1e6;
    return rounded == 0 ? 0.0 : rounded;  // no "-0.0"
}

}  // namespace

void EventTrace::Write(const char* event, engine::FieldMap fields) {
    if (!_out || _failed)
        return;
    engine::FieldMap line;
    line.emplace_back("t", Rounded(_time));
    line.emplace_back("ev", std::string(event));
    for (auto& field : fields)
        line.push_back(std::move(field));
    *_out << engine::ToJsonText(line) << '\n';
    // Flushing pushes buffered text out now, so a failure shows in the stream state tested next
    // rather than at some later event.
    _out->flush();
    _failed = !*_out;
}

// Walks up the parents and prepends each name: Leaf, then Child/Leaf, then Root/Child/Leaf. A root
// object gives just its name.
std::string EventTrace::PathOf(const engine::SceneObject& object) {
    std::string path = object.Name();
    for (const engine::Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
        std::string parent = t->Owner().Name();
        parent += '/';
        parent += path;
        path = std::move(parent);
    }
    return path;
}

void EventTrace::Scene(int buildIndex, const std::string& name) {
    Write("scene", {{"index", static_cast<int64_t>(buildIndex)}, {"name", name}});
}

void EventTrace::Log(engine::LogLevel level, const std::string& text) {
    Write("log",
          {{"level", std::string(level == engine::LogLevel::Error ? "error" : "info")}, {"text", text}});
}

void EventTrace::Sound(const engine::AudioPlayRecord& play) {
    Write("sound",
          {{"player", std::string(play.Player == engine::AudioPlayerKind::Music ? "music" : "effect")},
           {"clip", play.Clip},
           {"volume", Rounded(play.VolumeRate)},
           {"pitch", Rounded(play.Pitch)},
           {"loop", play.Loop}});
}

void EventTrace::PointerDown(const engine::SceneObject* object, engine::Vector2 position) {
    // A press on nothing keeps the "object" key, with an empty value.
    Write("pointer-down", {{"object", object ? engine::FieldValue(PathOf(*object)) : engine::FieldValue()},
                           {"x", Rounded(position.x)},
                           {"y", Rounded(position.y)}});
}

void EventTrace::Click(const engine::SceneObject& object) {
    Write("click", {{"object", PathOf(object)}});
}

void EventTrace::Active(const engine::SceneObject& object, bool value) {
    Write("active", {{"object", PathOf(object)}, {"value", value}});
}

void EventTrace::Destroy(const engine::SceneObject& object) {
    Write("destroy", {{"object", PathOf(object)}});
}

void EventTrace::Application(const std::string& event, std::optional<bool> value) {
    engine::FieldMap fields{{"event", event}};
    // Tests whether a value is present, not whether it is true, so false is still written.
    if (value)
        fields.emplace_back("value", *value);
    Write("application", std::move(fields));
}

void EventTrace::End(int64_t frames, const std::string& reason) {
    Write("end", {{"frames", frames}, {"reason", reason}});
}
