#pragma once
// Control, callbacks and ease of a tween, written on its record.

#include <functional>
#include <memory>

#include "engine/animation/animation_curve.h"
#include "shared/tools/QMTweenDescr.h"
#include "shared/tools/QMTweenEase.h"

namespace Quillmarsh::Shared::Tools {

class QMTweenExtensions {
public:
    QMTweenExtensions() = delete;

    // Null records are ignored. Pause clears `active` (steps then neither advance, write nor call
    // back) and calls onPause; Resume sets `active` unless the tween completed and calls onResume
    // (also when completed); Stop sets `stopped` (the routine ends at its next step without writing
    // or calling back) and calls onStop.
    static void Pause(const std::shared_ptr<QMTweenDescr>& tween);
    static void Resume(const std::shared_ptr<QMTweenDescr>& tween);
    static void Stop(const std::shared_ptr<QMTweenDescr>& tween);

    // Store the callback in the matching field of the record's events, replacing what was there. The
    // record must not be null (nor for SetEase).
    static void OnUpdate(const std::shared_ptr<QMTweenDescr>& tween, std::function<void()> action);
    static void OnComplete(const std::shared_ptr<QMTweenDescr>& tween, std::function<void()> action);
    static void OnPause(const std::shared_ptr<QMTweenDescr>& tween, std::function<void()> action);
    static void OnResume(const std::shared_ptr<QMTweenDescr>& tween, std::function<void()> action);
    static void OnStop(const std::shared_ptr<QMTweenDescr>& tween, std::function<void()> action);

    static void SetEase(const std::shared_ptr<QMTweenDescr>& tween, QMTweenEase::Ease ease);
    // And the amplitude, the parameter of the Back and Elastic eases.
    static void SetEase(const std::shared_ptr<QMTweenDescr>& tween, QMTweenEase::Ease ease, float amplitude);
    // The AnimationCurve ease over this curve.
    static void SetEase(const std::shared_ptr<QMTweenDescr>& tween, engine::AnimationCurve animCurve);
};

}  // namespace Quillmarsh::Shared::Tools
