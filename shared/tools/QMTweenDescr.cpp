/*
 * Runs the record's value writer and empties the record for reuse.
 */
#include "shared/tools/QMTweenDescr.h"

namespace Quillmarsh::Shared::Tools {

void QMTweenDescr::SetValue() { SetValueAction(*this); }

void QMTweenDescr::Reset() {
    SetValueAction.clear();
    // The empty writer keeps SetValue callable after a Reset; it leaves currentValue untouched
    // until a set-up installs a real one.
    SetValueAction += [](QMTweenDescr&) {};
    internalEvents = {};
    duration = 0;
    amplitude = 1.70158f;
    animationCurve.reset();
    easeMethod = nullptr;
    startValue = endValue = changeValue = currentValue = std::monostate{};
    routine = {};
    currentTime = 0;
    noiseCoordinate = 0;
    active = false;
    completed = false;
    // A reused record must be able to run again.
    stopped = false;
}

}  // namespace Quillmarsh::Shared::Tools
