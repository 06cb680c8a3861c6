/*
 * Gives each object its own heap-allocated liveness flag, which outlives the object in every Ref
 * still holding the token.
 */
#include "engine/core/Object.h"

namespace engine {

Object::Object() : _alive(std::make_shared<bool>(true)) {}

Object::Object(std::string name) : _name(std::move(name)), _alive(std::make_shared<bool>(true)) {}

Object::~Object() {
    *_alive = false;
}

std::string Object::ToString() const {
    return _name + " (" + std::string(TypeName()) + ")";
}

}  // namespace engine
