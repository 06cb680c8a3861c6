#pragma once
// Whether app-tracking authorization must be asked for. The build targets Android, where it never is.

namespace Brindle::SDKManagement::Runtime {

class AttChecker {
public:
    static bool AttRequired() { return false; }
};

}  // namespace Brindle::SDKManagement::Runtime
