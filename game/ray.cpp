/*
 * Passes the forward vector unscaled, so the ray is one unit long.
 */
#include "game/ray.h"

#include "engine/core/log.h"

void ray::onDrawGizmos() const { engine::Debug::drawRay(transform().position(), transform().forward()); }
