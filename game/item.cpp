/*
 * Collects the item on contact, at once or by draining its bar; _isCollected keeps OnCollect from
 * being raised again.
 */
#include "game/item.h"

#include "engine/physics/collider.h"

void item::onTriggerStay(engine::Collider& other) {
    if (!other.compareTag("Player")) return;
    if (collectedItem && !_isCollected) {
        OnCollect.invoke();
        _isCollected = true;
        engine::destroy(gameObject());
    }
    if (PogrammingItem && _Virus) {
        // Allows one pending Dcrease at a time, however often contacts arrive. A bar at 10 with
        // _virusTime 5 needs two.
        if (!_isCollecting) {
            invoke("Dcrease", 0.2f);
            _isCollecting = true;
        }
        if (_Virus->value() <= 0 && !_isCollected) {
            OnCollect.invoke();
            _isCollected = true;
            engine::destroy(_Virus->gameObject());
        }
    }
}

void item::Dcrease() {
    if (!_Virus) return;
    _Virus->setValue(_Virus->value() - static_cast<float>(_virusTime));
    _isCollecting = false;
}
