/*
 * Spawns the item in start; engine:: is needed because the class has the function's name.
 */
#include "game/instantiate.h"

#include "engine/scene/instantiate.h"

void instantiate::start() { engine::instantiate(item, transform().position(), engine::Quaternion::identity()); }
