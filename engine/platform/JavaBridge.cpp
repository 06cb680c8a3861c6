#include "engine/platform/JavaBridge.h"

#include "engine/core/Runtime.h"

namespace engine {
namespace {

// The installed bridge belongs to a runtime, so a test's fake never reaches another test.
struct BridgeSlot final : RuntimeService {
    std::shared_ptr<JavaBridge> Bridge;
};

}  // namespace

JavaBridge* JavaBridge::Installed() {
    Runtime* runtime = Runtime::TryCurrent();
    BridgeSlot* slot = runtime ? runtime->TryService<BridgeSlot>() : nullptr;
    return slot ? slot->Bridge.get() : nullptr;
}

void JavaBridge::Install(std::shared_ptr<JavaBridge> bridge) {
    if (!bridge && !Runtime::TryCurrent())
        return;  // nothing to remove
    Runtime::Current().Service<BridgeSlot>().Bridge = std::move(bridge);
}

}  // namespace engine
