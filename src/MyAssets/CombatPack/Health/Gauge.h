#pragma once
// A counter such as health: a full value and a present value, each a reactive property, with
// streams for reaching zero, being full, decreasing and increasing. The gauge neither clamps
// Current to 0..Max nor ties the two together; game code assigns them.
//
// Each call of OnZero, OnFull, OnMinus or OnPlus builds a new stream over Current; subscribing to
// it subscribes to Current, so OnZero and OnFull tell a new subscriber at once when their test
// holds, and OnMinus and OnPlus start pairing with the value Current pushes at the subscription.
// The tests read the gauge when each value passes. The streams push synchronously and must not
// outlive the gauge.

#include <cstdint>

#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"

class Gauge {
public:
    Gauge(int32_t max, int32_t current);
    Gauge(const Gauge&) = delete;
    Gauge& operator=(const Gauge&) = delete;

    engine::rx::ReactiveProperty<int32_t> Max;
    engine::rx::ReactiveProperty<int32_t> Current;

    bool IsFull() const { return Max.Value() == Current.Value(); }
    bool IsZero() const { return Current.Value() <= 0; }

    /// Values of Current pushed while the gauge is at zero or below.
    engine::rx::Observable<int32_t> OnZero() const;
    /// Values of Current pushed while the gauge is full (a change of Max alone pushes nothing).
    engine::rx::Observable<int32_t> OnFull() const;
    /// Every decrease of Current, as (previous, current).
    engine::rx::Observable<engine::rx::Pair<int32_t>> OnMinus() const;
    /// Every increase of Current, as (previous, current).
    engine::rx::Observable<engine::rx::Pair<int32_t>> OnPlus() const;
};
