#pragma once
// Easing curves: map a tween's linear progress t in [0, 1] to the progress written to its target.
// Every curve gives 0 at t = 0 and 1 at t = 1; out-back overshoots 1 in between.

namespace engine {

enum class Ease {
    Linear,
    OutQuad,  // the ease of every tween given none
    InOutQuad,
    InOutSine,
    OutBack,
};

/// The eased progress for linear progress `t` (t in [0, 1]).
float ApplyEase(Ease ease, float t);

}  // namespace engine
