#pragma once
// Waits until the device reports a reachable network (carrier data or local area). Only what the
// device reports is read; no server is contacted.

#include "engine/async/Task.h"

namespace Brindle::SDKManagement::Runtime {

class OnlineWaiter {
public:
    /// Complete on return when the network is reachable now (nothing logged). Otherwise logs
    /// "___Offline...Recconecting" and asks again after 0.1 s on the system clock (each retry also
    /// waits for a later frame), with no time-out and no limit on the tries.
    static engine::Task<> WaitOnline();
};

}  // namespace Brindle::SDKManagement::Runtime
