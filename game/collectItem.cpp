/*
 * Applies a pickup to the player that touches it, then removes it. The health and ammunition
 * branches are independent, so a pickup flagged as both can give both in one contact.
 */
#include "game/collectItem.h"

#include "engine/physics/collider.h"
#include "game/inventoryPlayer.h"
#include "player/PlayerHealth.h"

using namespace engine;

namespace {
constexpr float kHealth = 50;
}

void collectItem::onTriggerEnter(Collider& other) {
    if (taken_ || !other.compareTag("Player")) return;
    GameObject& player = other.gameObject();
    if (isHealth) {
        if (const Ref<PlayerHealth> health = player.getComponent<PlayerHealth>()) {
            health->health += kHealth;
            taken_ = true;
        }
    }
    // With neither isGun nor isRifle set, Fill would refill nothing, so the pickup stays.
    if (isAmmo && (isGun || isRifle)) {
        const Ref<inventoryPlayer> inventory = player.getComponent<inventoryPlayer>();
        if (inventory && inventory->hasGuns()) {
            inventory->Fill(*this);
            taken_ = true;
        }
    }
    if (taken_) destroy(gameObject());
}
