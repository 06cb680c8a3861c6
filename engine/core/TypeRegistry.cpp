/*
 * Keeps one process-wide list of type entries, which Register fills and both Find overloads search
 * from the front.
 */
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// A function-local static exists before the first registration, whichever source file's static
// initialisers run first.
std::vector<TypeRegistry::Entry>& Registry() {
    static std::vector<TypeRegistry::Entry> entries;
    return entries;
}

}  // namespace

void TypeRegistry::Add(Entry entry) {
    for (auto& existing : Registry()) {
        if (existing.Type == entry.Type)
            return;
    }
    Registry().push_back(std::move(entry));
}

// The pointer is good until a later Add makes the vector reallocate.
const TypeRegistry::Entry* TypeRegistry::Find(std::string_view name) {
    for (const auto& e : Registry()) {
        if (e.Name == name)
            return &e;
    }
    return nullptr;
}

const TypeRegistry::Entry* TypeRegistry::Find(std::type_index type) {
    for (const auto& e : Registry()) {
        if (e.Type == type)
            return &e;
    }
    return nullptr;
}

const std::vector<TypeRegistry::Entry>& TypeRegistry::Entries() {
    return Registry();
}

}  // namespace engine
