#pragma once
// Errors the engine raises on bad use. Every engine callback runs inside a guard (Guard.h) that
// logs these and lets the frame loop go on.

#include <stdexcept>
#include <string>

namespace engine {

/// Use of an absent reference: never assigned, or its object or component destroyed.
class MissingReferenceError : public std::runtime_error {
public:
    explicit MissingReferenceError(const std::string& what) : std::runtime_error(what) {}
};

/// A lookup by key that has no entry (the map's missing-key error).
class KeyNotFoundError : public std::runtime_error {
public:
    explicit KeyNotFoundError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
