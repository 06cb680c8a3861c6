#pragma once
// A component for the start-scene tests: it counts the instances any build constructs and notes the
// frame of each creation and start step, over all instances.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace app_test {

class BuildCounter : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(BuildCounter)
    BuildCounter() { ++Built; }

    static inline int Built = 0;
    static inline std::vector<int64_t> CreatedIn, StartedIn;
    static void Reset() {
        Built = 0;
        CreatedIn.clear();
        StartedIn.clear();
    }

protected:
    void OnCreate() override { CreatedIn.push_back(engine::Time::FrameCount()); }
    void OnStart() override { StartedIn.push_back(engine::Time::FrameCount()); }
};

}  // namespace app_test
