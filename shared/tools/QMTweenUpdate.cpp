/*
 * Drives tweens as coroutines that advance the record's clock once per frame and leave writing and
 * callbacks to FinishStep. Control comes through the record: clearing active pauses a tween and
 * setting stopped ends it, both noticed at the next pass of the loop. The coroutine holds its own
 * shared pointer, which keeps the record alive between frames.
 */
#include "shared/tools/QMTweenUpdate.h"

#include "engine/runtime/runtime.h"

namespace Quillmarsh::Shared::Tools {

// The value is written before the callbacks so that they read the new one, and onComplete already
// finds active cleared.
bool QMTweenUpdate::FinishStep(QMTweenDescr& t) {
    if (t.active) t.active = !t.completed;
    t.SetValueAction(t);
    if (t.internalEvents.onUpdate) t.internalEvents.onUpdate();
    if (t.completed && t.internalEvents.onComplete) t.internalEvents.onComplete();
    return t.completed;
}

engine::Routine QMTweenUpdate::_TweenUpdate(std::shared_ptr<QMTweenDescr> tween) {
    QMTweenDescr& t = *tween;
    for (;;) {
        if (t.stopped) co_return;
        if (!t.active) {
            co_await engine::Wait::frame();
            continue;
        }
        bool done;
        if (t.isFrameTween) {
            t.currentTime += 1;
            // The strict comparison adds a step: with duration 3, steps 1 to 3 run normally and
            // the fourth is clamped to 3 and completes.
            done = t.currentTime > t.duration;
        } else {
            t.currentTime += engine::Time::deltaTime();
            done = t.currentTime >= t.duration;
        }
        if (done) {
            t.currentTime = t.duration;
            t.completed = true;
        }
        if (FinishStep(t)) co_return;
        co_await engine::Wait::frame();
    }
}

engine::Routine QMTweenUpdate::_TweenUpdateShake(std::shared_ptr<QMTweenDescr> tween) {
    QMTweenDescr& t = *tween;
    for (;;) {
        if (t.stopped) co_return;
        if (!t.active) {
            co_await engine::Wait::frame();
            continue;
        }
        const float dt = engine::Time::deltaTime();
        t.currentTime += dt;
        const float total = t.TotalDuration();
        if (t.currentTime >= total) {
            t.currentTime = total;
            t.completed = true;
        } else if (t.currentTime < t.fadeInDuration) {
            t.NormalizedFadeTime = t.currentTime / t.fadeInDuration;
        } else if (t.currentTime < t.fadeInDuration + t.duration) {
            t.NormalizedFadeTime = 1;
        } else {
            // With phases of 2, 5 and 3, time 8.5 gives 1 - 1.5 / 3 = 0.5.
            t.NormalizedFadeTime = 1 - (t.currentTime - t.fadeInDuration - t.duration) / t.fadeOutDuration;
        }
        t.noiseCoordinate += dt * t.frequency * t.NormalizedFadeTime;
        if (FinishStep(t)) co_return;
        co_await engine::Wait::frame();
    }
}

}  // namespace Quillmarsh::Shared::Tools
