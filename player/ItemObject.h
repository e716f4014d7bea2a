#pragma once
// A pickup in the level: acted on, it puts its item into the inventory and removes itself (once; a
// pickup taken in this frame is not taken again before it is gone). With a full inventory it stays.
// It may spin in place by rotateAroundAxis degrees about its own axes every frame, whatever the frame
// time.

#include <string>

#include "engine/math/vector.h"
#include "engine/runtime/script_behaviour.h"
#include "player/IInteractble.h"
#include "player/ItemData.h"

namespace Vornex {

class ItemObject : public engine::ScriptBehaviour, public IInteractble {
    ENGINE_CLASS(ItemObject, engine::ScriptBehaviour)
public:
    engine::Ref<ItemData> Item;
    bool canRotate = false;
    engine::Vector3 rotateAroundAxis;  // degrees per frame about the object's own x, y and z axes
    ENGINE_FIELDS(Item, canRotate, rotateAroundAxis)

    // "PICKUP " and the item's name.
    std::string GetInteractPromp() override;
    void OnInteract() override;

protected:
    void update() override;

private:
    bool taken_ = false;
};

}  // namespace Vornex
