#pragma once
// The navigation pass: owns the navigation mesh of the run and steps every enabled agent once per
// frame, after the scripts' update and the routines (see runtime.cpp). Rebuilds the mesh when a scene
// has loaded.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/detail/indexed_list.h"
#include "engine/math/vector.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/runtime/runtime.h"

namespace engine {

class NavMeshAgent;
namespace detail {
struct NavWorld;
}

class NavigationSystem final : public System {
public:
    NavigationSystem();
    ~NavigationSystem() override;

    void update() override;
    void sceneLoaded(int sceneHandle) override;

    void add(NavMeshAgent& agent);
    void remove(NavMeshAgent& agent);
    size_t agentCount() const { return agents_.size(); }

    // The mesh, built from the running scenes on first use.
    detail::NavWorld& world();
    detail::NavWorld& rawWorld() { return *world_; }

private:
    std::unique_ptr<detail::NavWorld> world_;
    detail::IndexedList<NavMeshAgent> agents_;  // in the order they were enabled
};

}  // namespace engine
