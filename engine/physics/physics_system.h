#pragma once
// The physics facility in the frame loop: steps the world at each fixed step (none while the time
// scale is 0) and delivers trigger contacts. Between steps, queries bring the world up to date with
// moved transforms themselves. Reached through Runtime::current().system<PhysicsSystem>();
// components register with it themselves.

#include <memory>

#include "engine/runtime/runtime.h"

namespace engine {

namespace detail {
class PhysicsWorld;
}

class PhysicsSystem final : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void fixedStep() override;

    detail::PhysicsWorld& world() { return *world_; }
    // The system of the current runtime, created on first use.
    static PhysicsSystem& get();
    // The world of the current runtime's system; null when there is no runtime or no system yet
    // (components leaving a world that is already gone).
    static detail::PhysicsWorld* worldIfAny();

private:
    std::unique_ptr<detail::PhysicsWorld> world_;
};

}  // namespace engine
