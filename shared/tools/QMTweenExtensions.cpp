/*
 * Controls a tween purely by writing flags, callbacks and ease settings on its shared record,
 * without touching the routine itself. Pause, Resume and Stop change the flag first and then call
 * the callback directly, so the callback sees the new state and runs before the call returns.
 */
#include "shared/tools/QMTweenExtensions.h"

#include <cassert>

namespace Quillmarsh::Shared::Tools {

using Descr = std::shared_ptr<QMTweenDescr>;

// Repeated calls call onPause again, as the previous state is not checked.
void QMTweenExtensions::Pause(const Descr& tween) {
    if (!tween) return;
    tween->active = false;
    if (tween->internalEvents.onPause) tween->internalEvents.onPause();
}

void QMTweenExtensions::Resume(const Descr& tween) {
    if (!tween) return;
    // Resume does not clear `stopped`, so it cannot bring back a stopped tween.
    if (!tween->completed) tween->active = true;
    if (tween->internalEvents.onResume) tween->internalEvents.onResume();
}

void QMTweenExtensions::Stop(const Descr& tween) {
    if (!tween) return;
    tween->stopped = true;
    if (tween->internalEvents.onStop) tween->internalEvents.onStop();
}

void QMTweenExtensions::OnUpdate(const Descr& tween, std::function<void()> action) {
    // The assert vanishes when NDEBUG is defined, so callers must keep the rule themselves.
    assert(tween && "OnUpdate needs a record");
    tween->internalEvents.onUpdate = std::move(action);
}
void QMTweenExtensions::OnComplete(const Descr& tween, std::function<void()> action) {
    assert(tween && "OnComplete needs a record");
    tween->internalEvents.onComplete = std::move(action);
}
void QMTweenExtensions::OnPause(const Descr& tween, std::function<void()> action) {
    assert(tween && "OnPause needs a record");
    tween->internalEvents.onPause = std::move(action);
}
void QMTweenExtensions::OnResume(const Descr& tween, std::function<void()> action) {
    assert(tween && "OnResume needs a record");
    tween->internalEvents.onResume = std::move(action);
}
void QMTweenExtensions::OnStop(const Descr& tween, std::function<void()> action) {
    assert(tween && "OnStop needs a record");
    tween->internalEvents.onStop = std::move(action);
}

void QMTweenExtensions::SetEase(const Descr& tween, QMTweenEase::Ease ease) {
    assert(tween && "SetEase needs a record");
    tween->easeMethod = QMTweenEase::GetEaseMethod(ease);
}

// On a shake, the same field holds the noise amplitude, so this overload changes the shake's size.
void QMTweenExtensions::SetEase(const Descr& tween, QMTweenEase::Ease ease, float amplitude) {
    SetEase(tween, ease);
    tween->amplitude = amplitude;
}

void QMTweenExtensions::SetEase(const Descr& tween, engine::AnimationCurve animCurve) {
    assert(tween && "SetEase needs a record");
    tween->easeMethod = QMTweenEase::GetEaseMethod(QMTweenEase::Ease::AnimationCurve);
    // The curve stays on the record when another ease is chosen later, until it is replaced or the
    // record is Reset.
    tween->animationCurve = std::move(animCurve);
}

}  // namespace Quillmarsh::Shared::Tools
