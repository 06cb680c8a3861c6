#pragma once
// The value of a stream that carries only "it happened" (frame ticks, state entries).

namespace engine::rx {

struct Unit {
    friend constexpr bool operator==(Unit, Unit) { return true; }
};

}  // namespace engine::rx
