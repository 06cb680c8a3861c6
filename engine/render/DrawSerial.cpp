#include "engine/render/DrawSerial.h"

#include <atomic>

namespace engine {

uint64_t NextDrawSerial() {
    // Atomic: assets may be made on a loading thread.
    static std::atomic<uint64_t> last{0};
    return ++last;
}

}  // namespace engine
