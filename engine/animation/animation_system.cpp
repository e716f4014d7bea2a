#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/animation/animator.h"

namespace engine {

void AnimationSystem::add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) != animators_.end()) return;
    animators_.push_back(&animator);
    ++count_;
}

void AnimationSystem::remove(Animator& animator) {
    auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (it == animators_.end()) return;
    --count_;
    // During a pass the slot is cleared and compacted afterwards, so the pass's index stays valid.
    if (inPass_) *it = nullptr;
    else animators_.erase(it);
}

void AnimationSystem::animate() {
    const float dt = Time::deltaTime();
    inPass_ = true;
    // Animators enabled during the pass (by an event or a root-motion script) wait for the next one.
    const size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = animators_[i]) a->evaluate(dt);
    inPass_ = false;
    std::erase(animators_, nullptr);
}

}  // namespace engine
