#pragma once
// Creation order of render assets (materials, meshes, shaders). The draw list ranks draws by it
// where it once compared addresses, so a frame's order, and with it how overlapping blended draws
// mix, is the same on every run whatever the heap layout.

#include <cstdint>

namespace engine {

/// The next serial, counting up from 1 across the process; only the order of two serials means
/// anything.
uint64_t NextDrawSerial();

}  // namespace engine
