#include "engine/physics/physics_system.h"

#include "engine/physics/detail/physics_world.h"

namespace engine {

// Before the other systems of the fixed step, which may query the stepped world.
PhysicsSystem::PhysicsSystem() : System(-100), world_(std::make_unique<detail::PhysicsWorld>()) {}
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem& PhysicsSystem::get() { return Runtime::current().system<PhysicsSystem>(); }

detail::PhysicsWorld* PhysicsSystem::worldIfAny() {
    if (!Runtime::exists()) return nullptr;
    auto* s = Runtime::current().findSystem<PhysicsSystem>();
    return s ? &s->world() : nullptr;
}

void PhysicsSystem::fixedStep() { world_->step(Time::fixedDeltaTime()); }

}  // namespace engine
