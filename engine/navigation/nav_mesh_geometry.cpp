// The static geometry of the running scenes, as world-space triangles for the navigation mesh.

#include "engine/navigation/detail/nav_world.h"

namespace engine::detail {

void gatherSceneGeometry(std::vector<float>& vertices, std::vector<int>& triangles) {
    vertices.clear();
    triangles.clear();
}

}  // namespace engine::detail
