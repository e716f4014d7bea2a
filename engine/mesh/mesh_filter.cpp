/*
 * Swaps a shared mesh for a private copy on first access; equal references mark it as owned, so
 * setMesh's mesh is returned uncopied.
 */
#include "engine/mesh/mesh_filter.h"

namespace engine {

Ref<Mesh> MeshFilter::mesh() {
    Mesh* shared = sharedMesh.get();
    if (!shared) return {};
    if (instance_.get() == shared) return instance_;
    Mesh& copy = Mesh::create(shared->name() + " (Instance)");
    copy.copyFrom(*shared);
    instance_ = copy;
    sharedMesh = copy;
    return instance_;
}

void MeshFilter::setMesh(Ref<Mesh> mesh) {
    sharedMesh = mesh;
    instance_ = mesh;
}

}  // namespace engine
