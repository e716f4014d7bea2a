#pragma once
// A collectable of the collect mission, on an object with a trigger collider. Either a plain pickup,
// collected (and removed) on the first contact with the player, or a hold-to-collect item whose bar
// drains by `_virusTime` about every 0.2 s (scaled time) while the player stands in its zone and which
// is collected once the bar is empty (the bar goes, the item stays).

#include <cstdint>

#include "engine/core/events.h"
#include "engine/runtime/script_behaviour.h"
#include "engine/ui/slider.h"

class item : public engine::ScriptBehaviour {
    ENGINE_CLASS(item, engine::ScriptBehaviour)
public:
    engine::EventList OnCollect;    // raised once, on collection
    bool collectedItem = false;     // plain pickup
    bool PogrammingItem = false;    // hold-to-collect item
    engine::Ref<engine::Slider> _Virus;  // the drain bar of a hold-to-collect item
    int32_t _virusTime = 0;         // taken from the bar per decrement
    bool _isCollected = false;
    bool _isCollecting = false;     // a decrement is scheduled and has not run yet
    ENGINE_FIELDS(OnCollect, collectedItem, PogrammingItem, _Virus, _virusTime, _isCollected, _isCollecting)

    // Lowers the bar once (run by the item itself, by name, 0.2 s after a contact).
    void Dcrease();
    ENGINE_METHODS(Dcrease)

    void onTriggerStay(engine::Collider& other) override;
};
