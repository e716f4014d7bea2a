#include "engine/navigation/navigation_system.h"

#include <algorithm>

#include "engine/navigation/detail/nav_world.h"
#include "engine/navigation/nav_mesh_agent.h"

namespace engine {

NavigationSystem::NavigationSystem() : System(0), world_(std::make_unique<detail::NavWorld>()) {}
NavigationSystem::~NavigationSystem() = default;

namespace {
// A scene without static geometry (a menu, a test that builds its own mesh) quietly has no mesh.
void rebuildFromScenes(detail::NavWorld& w) {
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

void NavigationSystem::add(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) != agents_.end()) return;
    agents_.push_back(&agent);
    ++count_;
}

void NavigationSystem::remove(NavMeshAgent& agent) {
    auto it = std::find(agents_.begin(), agents_.end(), &agent);
    if (it == agents_.end()) return;
    --count_;
    if (inPass_) *it = nullptr;
    else agents_.erase(it);
}

void NavigationSystem::update() {
    if (agents_.empty()) return;
    const float dt = Time::deltaTime();
    world();
    inPass_ = true;
    const size_t n = agents_.size();
    for (size_t i = 0; i < n; ++i)
        if (NavMeshAgent* a = agents_[i]) a->step(dt);
    inPass_ = false;
    std::erase(agents_, nullptr);
}

}  // namespace engine
