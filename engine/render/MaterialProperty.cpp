/*
 * Interns property names: an id is the name's index in a deque, and a map leads from the name back
 * to it. Entries are only added, so an id keeps its meaning.
 */
#include "engine/render/MaterialProperty.h"

#include <deque>
#include <stdexcept>
#include <unordered_map>

namespace engine {
namespace {

struct Interned {
    std::deque<std::string> names;  // deque: references stay valid as it grows
    std::unordered_map<std::string_view, int> ids;
};

Interned& Table() {
    static Interned table;
    return table;
}

}  // namespace

int PropertyToId(std::string_view name) {
    Interned& t = Table();
    if (auto it = t.ids.find(name); it != t.ids.end())
        return it->second;
    const int id = static_cast<int>(t.names.size());
    t.names.emplace_back(name);
    // The key must view the stored string, not `name`, whose characters may not outlive the call.
    t.ids.emplace(t.names.back(), id);
    return id;
}

const std::string& PropertyName(int id) {
    Interned& t = Table();
    if (id < 0 || static_cast<size_t>(id) >= t.names.size()) {
        throw std::out_of_range("No material property has id " + std::to_string(id));
    }
    return t.names[static_cast<size_t>(id)];
}

}  // namespace engine
