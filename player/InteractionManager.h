#pragma once
// Offers the pickups of the level to the player: the objects tagged "Item" when the scene starts
// (objects made later are never offered) that carry an interactable component. Every frame the last
// of them in that list within _distanceFromItem of the manager (not the nearest) is prompted with
// "<b>[E]</b> " and its prompt text; when the touch button "Pickup" goes down the prompted object acts
// and the prompt hides until the next frame's search.

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/reflection_out_of_line.h"
#include "engine/runtime/script_behaviour.h"
#include "player/IInteractble.h"

namespace engine {
class Text;
}

class InteractionManager : public engine::ScriptBehaviour {
    ENGINE_CLASS(InteractionManager, engine::ScriptBehaviour)
public:
    engine::Ref<engine::GameObject> _currentInteractbleObject;  // the prompted object
    engine::Ref<IInteractble> _currentInteractble;              // its interactable component
    engine::Ref<engine::Text> prompText;                         // shown and hidden through its object
    std::vector<engine::Ref<engine::GameObject>> items;          // found once, before the first frame
    float _distanceFromItem = 1.3f;                              // reach, in world units
    ENGINE_FIELDS_OUT_OF_LINE()

    void OnInteractable_Input();
    // The last object of items within reach; none when none is.
    engine::Transform* Closet();
    void SetPrompText();

protected:
    void start() override;
    void update() override;

private:
    void forget();
};
