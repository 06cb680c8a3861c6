#include "MyAssets/Timer/Timer.h"

#include "engine/core/Time.h"

namespace {

// Raises a copy of the field, so that a listener that replaces or clears the list does not free
// it while it runs.
void RaiseList(const engine::CallbackListField<>& field) {
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is the point, see above
    engine::CallbackListField<> list = field;
    engine::Raise(list);
}

}  // namespace

Timer::Timer(float limittime, bool isLoop) : LimitTime(limittime), IsLoop(isLoop) {}

Timer::Timer(float limittime, bool isLoop, engine::CallbackList<>::Listener action)
    : Timer(limittime, isLoop) {
    _onComplete->AddListener(std::move(action));
}

void Timer::Update() {
    if (IsPause)
        return;
    const bool endedBefore = IsEnd();
    TotalTime = TotalTime + engine::Time::DeltaTime();
    RaiseList(_onTick);
    const bool endedAfter = IsEnd();
    // A looping timer that stays ended still owes a completion for the limit it holds.
    const bool crossed = endedAfter != endedBefore || (IsLoop && endedAfter);
    if (!crossed)
        return;
    RaiseList(_onComplete);
    if (IsLoop)
        TotalTime = TotalTime - LimitTime;
}

void Timer::Pause() {
    IsPause = true;
    RaiseList(_onPause);
}

void Timer::Resume() {
    IsPause = false;
    RaiseList(_onResume);
}

void Timer::VisitFields(engine::FieldVisitor& v) {
    v("LimitTime", LimitTime);
    v("TotalTime", TotalTime);
    v("IsLoop", IsLoop);
    v("IsPause", IsPause);
    v("_onComplete", _onComplete);
    v("_onPause", _onPause);
    v("_onTick", _onTick);
    v("_onResume", _onResume);
}

engine::FieldValue engine::FieldCodec<Timer>::Save(const Timer& timer) {
    FieldMap fields;
    FieldVisitor saver = FieldVisitor::Saver(fields);
    const_cast<Timer&>(timer).VisitFields(saver);  // a saver only reads
    return fields;
}

void engine::FieldCodec<Timer>::Load(const FieldValue& in, Timer& timer) {
    const auto* fields = in.As<FieldMap>();
    if (!fields)
        ThrowFieldKind("an object of timer fields", in);
    FieldVisitor loader = FieldVisitor::Loader(*fields);
    timer.VisitFields(loader);
}
