/*
 * Reads a JSON list of timed actions into InputAction records, checking each one strictly. Both
 * entry points parse their JSON and pass it to ReadActions, which reads the entries in file order
 * through ReadAction and then sorts them by time. ReadAction wraps each entry in an ActionReader,
 * whose getters either return a value of the right type or throw an AssetError with the JSON path.
 * The first bad entry ends the load, so a partly read script is never returned.
 */
#include "InputScript.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonValue.h"

namespace {

using engine::AssetError;
using engine::FieldMap;
using engine::FieldValue;

// Typed access to one action's keys. It keeps references to the file name and the action, so both
// must outlive it; path is a copy, extended with the key in errors about a single value.
struct ActionReader {
    const std::string& file;
    std::string path;
    const FieldValue& action;

    const FieldValue* Find(const char* key) const { return action.Find(key); }
    // A missing key is reported at the action's own path, since the key has no place in the file
    // to point at.
    const FieldValue& Require(const char* key) const {
        const FieldValue* value = Find(key);
        if (!value)
            throw AssetError(file, path, std::string("this action needs \"") + key + "\"");
        return *value;
    }
    double Number(const char* key) const {
        const FieldValue& value = Require(key);
        if (!value.IsNumber())
            throw AssetError(file, path + "." + key,
                             "expected a number, got " + std::string(value.KindName()));
        return value.NumberOr(0);
    }
    bool Bool(const char* key) const {
        const auto* value = Require(key).As<bool>();
        if (!value)
            throw AssetError(file, path + "." + key, "expected true or false");
        return *value;
    }
    // Empty strings are refused here, so callers may rely on at least one character.
    std::string Text(const char* key) const {
        const auto* value = Require(key).As<std::string>();
        if (!value || value->empty())
            throw AssetError(file, path + "." + key, "expected a non-empty string");
        return *value;
    }
    // Throws on the first key that is neither "t", "do" nor listed, so a misspelt optional key
    // such as "pointr" is an error instead of being ignored. The action must already be known to
    // be an object, because the map pointer is used without a test; ReadAction checks that first.
    void OnlyKeys(std::initializer_list<const char*> keys) const {
        for (const auto& entry : *action.As<FieldMap>()) {
            const std::string& key = entry.first;
            if (key == "t" || key == "do")
                continue;
            if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
                throw AssetError(file, path + "." + key, "unknown key \"" + key + "\" for this action");
        }
    }
};

// Fills in where a pointer action lands and which pointer makes it. The object key takes
// precedence: when it is present, x and y are not read. One coordinate alone enters the second
// branch and fails in Require for the other. Drags pass "from" as the object key.
void ReadPointer(const ActionReader& r, InputAction& action, const char* objectKey = "object") {
    if (r.Find(objectKey)) {
        action.Object = r.Text(objectKey);
    } else if (r.Find("x") || r.Find("y")) {
        action.Point = {static_cast<float>(r.Number("x")), static_cast<float>(r.Number("y"))};
    } else {
        throw AssetError(r.file, r.path,
                         std::string("a pointer action needs \"") + objectKey + "\" or \"x\" and \"y\"");
    }
    if (r.Find("pointer")) {
        const double pointer = r.Number("pointer");
        // Comparing with the floor rejects fractions: 2.5 differs from 2. The cast below is
        // therefore exact. Without the key, the pointer stays 0.
        if (pointer < 0 || pointer > 31 || pointer != std::floor(pointer))
            throw AssetError(r.file, r.path + ".pointer", "expected a pointer number from 0 to 31");
        action.Pointer = static_cast<int>(pointer);
    }
}

// Builds one action from its JSON value. The time and kind are read first, then each branch checks
// the allowed keys before reading its own, leaving fields of other kinds at their defaults.
InputAction ReadAction(const std::string& file, const std::string& path, const FieldValue& value) {
    if (!value.As<FieldMap>())
        throw AssetError(file, path, "expected an action object, got " + std::string(value.KindName()));
    const ActionReader r{file, path, value};
    InputAction action;
    action.Time = r.Number("t");
    // Only finite times pass, as a NaN would break the ordering that the sort in ReadActions
    // depends on.
    if (!std::isfinite(action.Time) || action.Time < 0)
        throw AssetError(file, path + ".t", "expected a time >= 0");
    const std::string what = r.Text("do");
    using Kind = InputAction::Kind;
    if (what == "tap" || what == "down" || what == "up") {
        action.What = what == "tap" ? Kind::Tap : what == "down" ? Kind::Down : Kind::Up;
        r.OnlyKeys({"object", "x", "y", "pointer"});
        ReadPointer(r, action);
    } else if (what == "drag") {
        r.OnlyKeys({"from", "x", "y", "to", "seconds", "pointer"});
        action.What = Kind::Drag;
        ReadPointer(r, action, "from");
        const FieldValue& to = r.Require("to");
        const auto* pair = to.As<engine::FieldList>();
        // The size is tested before either element is indexed, so a short list gives this error
        // rather than an out-of-range access.
        if (!pair || pair->size() != 2 || !(*pair)[0].IsNumber() || !(*pair)[1].IsNumber())
            throw AssetError(file, path + ".to", "expected [x, y] in pixels");
        action.To = {static_cast<float>((*pair)[0].NumberOr(0)), static_cast<float>((*pair)[1].NumberOr(0))};
        action.Seconds = r.Number("seconds");
        // Zero is allowed and means a drag with no travel time.
        if (!std::isfinite(action.Seconds) || action.Seconds < 0 || action.Seconds > 60)
            throw AssetError(file, path + ".seconds", "expected seconds from 0 to 60");
    } else if (what == "reachability") {
        r.OnlyKeys({"value"});
        action.What = Kind::Reachability;
        const std::string reach = r.Text("value");
        if (reach == "none")
            action.Reachability = engine::NetworkReachability::NotReachable;
        else if (reach == "carrier")
            action.Reachability = engine::NetworkReachability::ReachableViaCarrierDataNetwork;
        else if (reach == "lan")
            action.Reachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        else
            throw AssetError(file, path + ".value", "expected none, carrier or lan");
    } else if (what == "timescale") {
        r.OnlyKeys({"value"});
        action.What = Kind::TimeScale;
        const double scale = r.Number("value");
        if (scale < 0 || scale > 100)
            throw AssetError(file, path + ".value", "expected a time scale from 0 to 100");
        action.Number = static_cast<float>(scale);
    } else if (what == "pause" || what == "focus") {
        r.OnlyKeys({"value"});
        action.What = what == "pause" ? Kind::Pause : Kind::Focus;
        action.Flag = r.Bool("value");
    } else if (what == "quit") {
        r.OnlyKeys({});
        action.What = Kind::Quit;
    } else if (what == "screenshot") {
        r.OnlyKeys({"name"});
        action.What = Kind::Screenshot;
        action.Name = r.Text("name");
        // Both kinds of slash and a leading dot are refused, so "end" passes while "../end" and
        // ".end" do not. Calling front() is valid because Text has refused an empty name.
        if (action.Name.find_first_of("/\\") != std::string::npos || action.Name.front() == '.')
            throw AssetError(file, path + ".name", "a screenshot name is a plain file name");
    } else {
        throw AssetError(
            file, path + ".do",
            "unknown action \"" + what +
                "\" (tap, down, up, drag, reachability, timescale, pause, focus, quit, screenshot)");
    }
    return action;
}

std::vector<InputAction> ReadActions(const std::string& path, const FieldValue& script) {
    const auto* list = script.As<engine::FieldList>();
    if (!list)
        throw AssetError(path, "$", "expected a list of actions, got " + std::string(script.KindName()));
    std::vector<InputAction> actions;
    // The path carries the entry's zero-based place in the file, so the third action is $[2].
    // Sorting waits until all are read, which keeps these numbers true to the file.
    for (size_t i = 0; i < list->size(); ++i)
        actions.push_back(ReadAction(path, "$[" + std::to_string(i) + "]", (*list)[i]));
    // Stability keeps file order among equal times: entries at 2, 0 and 2 seconds come back as the
    // second, the first, then the third.
    std::stable_sort(actions.begin(), actions.end(),
                     [](const InputAction& a, const InputAction& b) { return a.Time < b.Time; });
    return actions;
}

}  // namespace

std::vector<InputAction> LoadInputScript(const std::string& path) {
    return ReadActions(path, engine::ReadJsonValue(path));
}

std::vector<InputAction> ParseInputScript(const std::string& file, std::string_view text) {
    return ReadActions(file, engine::ParseJsonValue(file, text));
}
