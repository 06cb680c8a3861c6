#pragma once
// A marker for input-system types; it has no members.

class IInputSystem {
public:
    virtual ~IInputSystem() = default;
};
