#pragma once
// Marks the mesh of its object (its MeshFilter's shared mesh) as walkable geometry for the navigation
// mesh, whether or not the object is static. Read when the mesh is built; moving the object later
// does not change the navigation mesh until it is built again.

#include "engine/core/component.h"

namespace engine {

class NavMeshSource : public Behaviour {
    ENGINE_CLASS(NavMeshSource, Behaviour)
};

}  // namespace engine
