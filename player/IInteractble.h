#pragma once
// Something in the level the player can act on, through the interaction manager.

#include <string>

class IInteractble {
public:
    virtual ~IInteractble() = default;
    // The prompt text of the object.
    virtual std::string GetInteractPromp() = 0;
    // Acts on the player's request.
    virtual void OnInteract() = 0;
};
