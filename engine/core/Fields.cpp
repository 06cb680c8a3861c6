/*
 * Does the untemplated part of loading and saving fields: type checks on references, the list of
 * unknown names, and callback lists. A callback list is saved as target and method name pairs;
 * loading checks the target, then looks the name up in a method table shared by the whole process.
 * A method must therefore be registered before a list naming it is loaded. Input that does not fit
 * raises FieldError.
 */
#include "engine/core/Fields.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

struct MethodEntry {
    std::string name;
    MethodRegistry::Matcher matches;
    MethodRegistry::Invoker invoke;
};

// The table is built on the first call, so a Register that runs during static initialization
// already finds it usable.
std::vector<MethodEntry>& Methods() {
    static std::vector<MethodEntry> methods;
    return methods;
}

}  // namespace

void MethodRegistry::Register(std::string name, Matcher matches, Invoker invoke) {
    Methods().push_back({std::move(name), matches, std::move(invoke)});
}

// The first registered entry wins when several fit both name and target. The returned callable
// holds a copy of the invoker, so later growth of the table cannot disturb it, but only the plain
// address of the target, which must still be alive at the call. No match gives an empty function.
std::function<void()> MethodRegistry::Bind(Object& target, std::string_view name) {
    for (const auto& entry : Methods()) {
        if (entry.name == name && entry.matches(target)) {
            Invoker invoke = entry.invoke;
            Object* object = &target;
            return [invoke, object] { invoke(*object); };
        }
    }
    return {};
}

std::vector<std::string> FieldVisitor::UnusedNames() const {
    std::vector<std::string> names;
    if (!_in)
        return names;
    // Entries are compared by index, not name: if the input holds "speed" twice, the visitor takes
    // the first and the second is reported here. A saving visitor has no input and reports
    // nothing.
    for (size_t i = 0; i < _in->size(); ++i) {
        if (std::find(_used.begin(), _used.end(), i) == _used.end())
            names.push_back((*_in)[i].first);
    }
    return names;
}

void ThrowFieldKind(std::string_view expected, const FieldValue& got) {
    throw FieldError("expected " + std::string(expected) + ", got " + std::string(got.KindName()));
}

// A null value and a link with no target both mean "none" and give nullptr without a type check.
Object* CheckLinkType(const FieldValue& in, std::string_view expected, bool (*isInstance)(Object*)) {
    if (in.IsNull())
        return nullptr;
    auto* link = in.As<ObjectLink>();
    if (!link)
        ThrowFieldKind("a reference to a " + std::string(expected), in);
    if (link->Target && !isInstance(link->Target)) {
        throw FieldError("expected a reference to a " + std::string(expected) + ", got " +
                         link->Target->ToString());
    }
    return link->Target;
}

FieldValue SaveBindings(const std::vector<CallbackList<>::Binding>& bindings) {
    FieldList list;
    for (const auto& binding : bindings) {
        list.emplace_back(
            FieldMap{{"target", ObjectLink{binding.Target.TryGet()}}, {"method", binding.Method}});
    }
    return list;
}

// Entries are added as they are read, so if the third one fails, the first two are already in the
// list when the error leaves.
void LoadBindings(const FieldValue& in, CallbackList<>& list) {
    auto* entries = in.As<FieldList>();
    if (!entries)
        ThrowFieldKind("a list of listeners", in);
    for (size_t i = 0; i < entries->size(); ++i) {
        const FieldValue& entry = (*entries)[i];
        try {
            const FieldValue* target = entry.Find("target");
            const FieldValue* method = entry.Find("method");
            if (!target || !method || !method->As<std::string>()) {
                throw FieldError("a listener needs \"target\" and \"method\"");
            }
            Object* object = CheckLinkType(*target, "object", [](Object*) { return true; });
            if (!object)
                throw FieldError("the listener's target is none");
            const std::string& name = *method->As<std::string>();
            auto call = MethodRegistry::Bind(*object, name);
            if (!call)
                throw FieldError(object->ToString() + " has no bindable method \"" + name + "\"");
            list.AddBinding({Ref<Object>(object), name, std::move(call)});
        } catch (FieldError& error) {
            // Puts the entry's index before any inner path, so the second listener's fault reads
            // "[1]: ...".
            error.Prepend("[" + std::to_string(i) + "]");
            throw;
        }
    }
}

}  // namespace engine
