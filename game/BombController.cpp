/*
 * Each throw is one coroutine, started from update() and spread over two waits. The `throwing`
 * flag ties the parts together: update() checks it before starting a throw, Throw() holds it
 * across both waits, and onDisable() uses it to tell whether there is anything to reset. The count
 * label runs on its own timer, apart from the throws.
 */
#include "game/BombController.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/input/touch_controls.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/text.h"
#include "player/CombatController.h"

using namespace engine;

namespace {
constexpr float kCountRefresh = 0.25f;
constexpr float kLaunchDelay = 0.85f;
constexpr float kThrowEnd = 1.0f;
}  // namespace

ENGINE_DEFINE_FIELDS(BombController, bomb, throwForce, trhowPosition, throwing, animator, combatController, currentBomb,
                     current, timer)

void BombController::start() {
    animator = getComponent<Animator>();
    combatController = getComponent<CombatController>();
}

void BombController::update() {
    timer += Time::deltaTime();
    if (timer >= kCountRefresh) {
        // The label follows this tick and not the throw, so it can lag behind currentBomb by about
        // a quarter of a second.
        if (current) current->text = std::to_string(currentBomb);
        timer = 0;
    }
    if (TouchControls::getButtonDown("Crouch") && !throwing && currentBomb >= 1) startRoutine(Throw());
}

Routine BombController::Throw() {
    throwing = true;
    // The bomb is spent at the press, before the launch delay.
    currentBomb -= 1;
    const Ray ray = combatController->cam->screenPointToRay(
        Vector3(static_cast<float>(Screen::width() / 2), static_cast<float>(Screen::height() / 2), 0));
    // Kept in a local across the wait, so turning the camera meanwhile does not change the launch.
    const Vector3 direction = ray.direction;
    transform().setRotation(Quaternion::lookRotation(direction));
    if (animator) animator->setBool("Throwing", true);
    co_await Wait::seconds(kLaunchDelay);

    const Ref<GameObject> thrown = instantiate(bomb, trhowPosition->transform().position(), Quaternion::identity());
    if (thrown)
        if (const Ref<Rigidbody> body = thrown->getComponent<Rigidbody>())
            body->addForce(direction * throwForce, ForceMode::Impulse);
    // Counted from the launch, so `throwing` stays set for about 0.85 + 1.0 = 1.85 s.
    co_await Wait::seconds(kThrowEnd);

    if (animator) animator->setBool("Throwing", false);
    throwing = false;
}

void BombController::onDisable() {
    // With no throw running, the animator is left untouched.
    if (!throwing) return;
    throwing = false;
    if (animator) animator->setBool("Throwing", false);
}
