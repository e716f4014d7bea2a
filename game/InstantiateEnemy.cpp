/*
 * Polls the player's distance on a timer and fires one wave of enemies. start looks the player up
 * once, and update does the rest, with Timer spacing the tests and Finshed ending them.
 */
#include "game/InstantiateEnemy.h"

#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/instantiate.h"
#include "enemies/AIHealth.h"
#include "player/CombatController.h"

using namespace engine;

ENGINE_DEFINE_FIELDS(InstantiateEnemy, DistanceOtPlayer, Enemy, Player, Timer, Finshed, _Health)

namespace {
constexpr float kTestSeconds = 1.0f;
}

void InstantiateEnemy::start() {
    // When the search finds nobody, Player keeps the value it had; while it is null no test can
    // succeed.
    if (const Ref<CombatController> player = findObjectOfType<CombatController>())
        Player = Ref<Transform>(&player->transform());
}

void InstantiateEnemy::update() {
    Timer += Time::deltaTime();
    if (Timer < kTestSeconds || Finshed) return;
    const Vector3 here = transform().position();
    if (Player && Vector3::distance(here, Player->position()) <= DistanceOtPlayer) {
        for (const Ref<GameObject>& enemy : Enemy) {
            // The upper bound is exclusive, so x is 0, 1 or 2. It is drawn per enemy, so two of
            // them can get the same spot.
            const int x = Random::range(0, 3);
            const Vector3 at = here + Vector3(static_cast<float>(x), 0, 0);
            const Ref<GameObject> copy = instantiate(enemy, at, Quaternion::identity());
            if (const Ref<AIHealth> health = copy ? copy->getComponent<AIHealth>() : Ref<AIHealth>())
                health->health = _Health;
            // Set inside the loop, so an empty Enemy list leaves the spawner testing.
            Finshed = true;
        }
    }
    Timer = 0;
}
