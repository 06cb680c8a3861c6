#pragma once
// Gives a benchmark's runtime a headless GL backend, or marks the benchmark skipped when this
// machine has no GL ES 3 context (the caller then returns).

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderService.h"

namespace bench {

/// True when the runtime now draws with GL.
inline bool AttachHeadlessGl(engine::Runtime& runtime, benchmark::State& state) {
    std::string error;
    auto backend = engine::GlRenderBackend::CreateHeadless(&error);
    if (!backend) {
        state.SkipWithError(("no GL ES 3 context: " + error).c_str());
        return false;
    }
    runtime.Service<engine::RenderService>().SetBackend(std::move(backend));
    return true;
}

}  // namespace bench
