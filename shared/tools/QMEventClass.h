#pragma once
// A configurable notification that a component embeds: an on/off switch, a chance per call and an
// event list whose listeners are set in the scene editor. The owner calls Invoke when the
// notification is due.

#include "engine/core/events.h"
#include "engine/core/reflection.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

struct QMEventClass {
    // The event can fire only while true.
    bool activated = false;
    // Probability of firing per call, from 0 to 1: a value above 1 always fires, a negative one never.
    float chance = 1.0f;
    // The listeners; empty when nothing is configured.
    engine::EventList eventList;

    // Fires the event list and returns true when `activated` is set and a uniform draw from [0, 1]
    // (the engine's shared random stream) is at most `chance`. Nothing is drawn while not activated.
    // An activated event with no listeners still returns true.
    bool Invoke();
};

ENGINE_RECORD_FIELDS(QMEventClass, activated, chance, eventList)

}  // namespace Quillmarsh::Shared::Tools::QMInspector
