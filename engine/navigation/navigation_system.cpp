/*
 * Keeps the navigation mesh in step with the loaded scenes and moves the agents. A scene load
 * rebuilds the mesh at once; otherwise the first call of world() does. update() makes that call
 * before it steps the agents, so a frame without agents builds nothing.
 */
#include "engine/navigation/navigation_system.h"

#include "engine/navigation/detail/nav_world.h"
#include "engine/navigation/nav_mesh_agent.h"

namespace engine {

NavigationSystem::NavigationSystem() : System(0), world_(std::make_unique<detail::NavWorld>()) {}
NavigationSystem::~NavigationSystem() = default;

namespace {
// A scene without static geometry (a menu, a test that builds its own mesh) quietly has no mesh.
void rebuildFromScenes(detail::NavWorld& w) {
    // Set even if no geometry turns up, so that world() does not gather the scenes again on every
    // call; the next scene load still tries afresh.
    w.attempted = true;
    std::vector<float> vertices;
    std::vector<int> triangles;
    detail::gatherSceneGeometry(vertices, triangles);
    if (!triangles.empty()) {
        detail::buildNavWorld(w, vertices, triangles);
    } else if (w.ready()) {
        w.mesh.reset();
        w.query.reset();
        ++w.version;
    }
}
}  // namespace

detail::NavWorld& NavigationSystem::world() {
    if (!world_->attempted) rebuildFromScenes(*world_);
    return *world_;
}

void NavigationSystem::sceneLoaded(int /*sceneHandle*/) { rebuildFromScenes(*world_); }

void NavigationSystem::add(NavMeshAgent& agent) { agents_.add(agent, agent.systemHook_); }

void NavigationSystem::remove(NavMeshAgent& agent) { agents_.remove(agent.systemHook_); }

void NavigationSystem::update() {
    if (agents_.empty()) return;
    const float dt = Time::deltaTime();
    world();
    agents_.forEach([dt](NavMeshAgent& a) { a.step(dt); });
}

}  // namespace engine
