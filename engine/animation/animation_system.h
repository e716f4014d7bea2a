#pragma once
// The animation pass: advances every enabled animator on an active object once per frame, in the
// order they were enabled, after the scripts' update and the routines (see runtime.cpp).

#include <cstddef>

#include "engine/core/detail/indexed_list.h"
#include "engine/runtime/runtime.h"

namespace engine {

class Animator;

class AnimationSystem final : public System {
public:
    AnimationSystem() : System(0) {}
    void animate() override;

    // Animators register themselves while enabled.
    void add(Animator& animator);
    void remove(Animator& animator);
    size_t animatorCount() const { return animators_.size(); }

private:
    detail::IndexedList<Animator> animators_;  // in the order they were enabled
};

}  // namespace engine
