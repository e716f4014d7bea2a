/*
 * Handles one particle report by the tag of the object hit: the player loses health, while an
 * enemy's pieces explode before its health components take damage.
 */
#include "game/onCollsion.h"

#include "dismemberment/IRendObject.h"
#include "enemies/AIHealth.h"
#include "player/PlayerHealth.h"

using namespace engine;

namespace {
constexpr float kPlayerDamage = 10;
constexpr float kEnemyDamage = 200;
constexpr float kRadialForce = 50;
}  // namespace

void onCollsion::onParticleCollision(GameObject& other) {
    if (other.compareTag("Player")) {
        if (const Ref<PlayerHealth> health = other.getComponent<PlayerHealth>()) health->TakeDamage(kPlayerDamage);
    }
    if (other.compareTag("Enemy")) {
        const std::vector<Ref<AIHealth>> healths = other.getComponents<AIHealth>();
        // Both lists are gathered before the first explosion, so whatever the explosions change in
        // the hierarchy cannot alter what the loops walk over.
        const auto pieces = other.getComponentsInChildren<Quillmarsh::Rendvane::IRendObject>();
        for (const auto& piece : pieces)
            if (piece) piece->ExecuteExplosion(kRadialForce);
        for (const Ref<AIHealth>& health : healths)
            if (health) health->TakeDamage(kEnemyDamage);
    }
}
