#include "engine/animation/animation_system.h"

#include "engine/animation/animator.h"

namespace engine {

void AnimationSystem::add(Animator& animator) { animators_.add(animator, animator.systemHook_); }

void AnimationSystem::remove(Animator& animator) { animators_.remove(animator.systemHook_); }

void AnimationSystem::animate() {
    const float dt = Time::deltaTime();
    // Animators enabled during the pass (by an event or a root-motion script) wait for the next one.
    animators_.forEach([dt](Animator& a) { a.evaluate(dt); });
}

}  // namespace engine
