/*
 * Detaches at start, then derives its world position from Player every frame.
 */
#include "game/transformPosition.h"

namespace {
constexpr float kAbove = 1.8f;
constexpr float kBehind = 1.3f;
}  // namespace

void transformPosition::start() { transform().setParent(nullptr, true); }

void transformPosition::update() {
    if (!Player) return;
    // An upright player at (0, 0, 0) gives (0, 1.8, -1.3).
    transform().setPosition(Player->position() + Player->up() * kAbove + engine::Vector3(0, 0, -kBehind));
}
