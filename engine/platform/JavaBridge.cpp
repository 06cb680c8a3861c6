#include "engine/platform/JavaBridge.h"

namespace engine {
namespace {

std::shared_ptr<JavaBridge>& Slot() {
    static std::shared_ptr<JavaBridge> bridge;
    return bridge;
}

}  // namespace

JavaBridge* JavaBridge::Installed() {
    return Slot().get();
}

void JavaBridge::Install(std::shared_ptr<JavaBridge> bridge) {
    Slot() = std::move(bridge);
}

}  // namespace engine
