/*
 * Gates an event list behind a switch and a random draw.
 */
#include "shared/tools/QMEventClass.h"

#include "engine/math/random.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

bool QMEventClass::Invoke() {
    if (!activated) return false;
    // A draw equal to chance still fires.
    if (engine::Random::value() > chance) return false;
    eventList.invoke();
    return true;
}

}  // namespace Quillmarsh::Shared::Tools::QMInspector
