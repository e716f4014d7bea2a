#pragma once
// Primitive scene objects: a built-in mesh (mesh/primitives.h) shown with the default material.
// "builtin:Default-Material" is the white "Standard" material they get.

#include <functional>

#include "engine/core/game_object.h"
#include "engine/mesh/primitives.h"

namespace engine {

// A new active object in the active scene named after the primitive ("Cube", "Sphere", ...) with a
// MeshFilter holding the built-in mesh and a MeshRenderer with the default material. Facilities that
// give primitives more components hook in through setPrimitiveDecorator.
GameObject& createPrimitive(PrimitiveType type);

// Called by createPrimitive after the object is made. One decorator; a later call replaces it.
using PrimitiveDecorator = std::function<void(GameObject& object, PrimitiveType type)>;
void setPrimitiveDecorator(PrimitiveDecorator decorator);

}  // namespace engine
