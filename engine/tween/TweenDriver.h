#pragma once
// What a tween animates. A driver reads its target's start value when the tween first runs, writes
// the value for a given progress, and can write the start value back (rewind). The tween engine
// owns the driver and calls it only while TargetAlive() is true: a tween whose target is gone
// ends silently.

#include <type_traits>
#include <utility>

namespace engine {

class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    /// Whether the animated object still exists.
    virtual bool TargetAlive() const = 0;
    /// Reads the start value; a relative tween's end becomes that value plus its amount.
    virtual void Start(bool relative) = 0;
    /// Writes the value at eased `progress` (0 = start; exactly 1 = the exact end value; an
    /// overshooting ease may pass values outside [0, 1]). With `snap`, positions and floats are
    /// rounded to whole numbers.
    virtual void Apply(float progress, bool snap) = 0;
    /// Writes back the start value read by Start.
    virtual void Restore() = 0;
    /// The object that kill-by-target matches; nullptr for a tween without one.
    virtual const void* Target() const { return nullptr; }
};

namespace tween {

/// Liveness check of a target that cannot go away.
struct AlwaysAlive {
    constexpr bool operator()() const { return true; }
};

/// How a tween reaches its property: a getter, a setter, a liveness check (called before every
/// read and write) and the identity kill-by-target matches (may be null).
template <class Get, class Set, class Alive = AlwaysAlive>
struct PropertyAccess {
    using Value = std::decay_t<std::invoke_result_t<Get&>>;
    Get Read;
    Set Write;
    Alive IsAlive;
    const void* TargetId = nullptr;
};

/// Bundles a getter and a setter (and optionally a liveness check and a target identity).
template <class Get, class Set>
PropertyAccess<Get, Set> Access(Get get, Set set) {
    return {std::move(get), std::move(set), AlwaysAlive{}, nullptr};
}
template <class Get, class Set, class Alive>
PropertyAccess<Get, Set, Alive> Access(Get get, Set set, Alive alive, const void* target = nullptr) {
    return {std::move(get), std::move(set), std::move(alive), target};
}

}  // namespace tween
}  // namespace engine
