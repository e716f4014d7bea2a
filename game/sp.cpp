/*
 * Sets the colour once, then draws per direct child; deeper descendants get nothing.
 */
#include "game/sp.h"

#include "engine/core/log.h"

void sp::onDrawGizmos() const {
    engine::Gizmos::setColor({1, 0, 0, 1});
    for (const engine::Transform* child : transform().children()) engine::Gizmos::drawSphere(child->position(), 0.5f);
}
