/*
 * Connects a level object to the inventory: the pickup is marked as taken only after AddItem
 * accepts it, so a refused one can be tried again.
 */
#include "player/ItemObject.h"

#include "engine/core/text_format.h"
#include "player/Inventory.h"

using namespace engine;

namespace Vornex {

std::string ItemObject::GetInteractPromp() { return formatText("PICKUP {0}", {Item ? Item->ItemName : ""}); }

void ItemObject::OnInteract() {
    if (taken_ || !Inventory::instance) return;
    // AddItem also refuses a null Item, so a pickup without one stays in the level.
    if (!Inventory::instance->AddItem(Item)) return;
    taken_ = true;
    destroy(&gameObject());
}

void ItemObject::update() {
    if (canRotate) transform().rotate(rotateAroundAxis);
}

}  // namespace Vornex
