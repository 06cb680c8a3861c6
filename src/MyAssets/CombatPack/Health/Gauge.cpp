/*
 * Derives the gauge's event streams from Current by filtering: two test the gauge's state, two
 * compare neighbouring values.
 */
#include "MyAssets/CombatPack/Health/Gauge.h"

Gauge::Gauge(int32_t max, int32_t current) : Max(max), Current(current) {}

engine::rx::Observable<int32_t> Gauge::OnZero() const {
    return Current.Where([this](const int32_t&) { return IsZero(); });
}

engine::rx::Observable<int32_t> Gauge::OnFull() const {
    return Current.Where([this](const int32_t&) { return IsFull(); });
}

// Going from 10 to 7 passes as (10, 7); a repeated equal value passes neither here nor in OnPlus.
engine::rx::Observable<engine::rx::Pair<int32_t>> Gauge::OnMinus() const {
    return Current.Pairwise().Where(
        [](const engine::rx::Pair<int32_t>& p) { return p.Previous > p.Current; });
}

engine::rx::Observable<engine::rx::Pair<int32_t>> Gauge::OnPlus() const {
    return Current.Pairwise().Where(
        [](const engine::rx::Pair<int32_t>& p) { return p.Previous < p.Current; });
}
