#pragma once
// The mesh holder of a scene object: the mesh its MeshRenderer draws (and other components, such as
// colliders or the navigation builder, read).

#include "engine/core/component.h"
#include "engine/mesh/mesh.h"

namespace engine {

class MeshFilter : public Component {
    ENGINE_CLASS(MeshFilter, Component)
public:
    // The mesh asset as assigned or loaded; may be shared with other objects.
    Ref<Mesh> sharedMesh;
    ENGINE_FIELDS(sharedMesh)

    // This object's own copy of the shared mesh, made on first access (named "<name> (Instance)") and
    // then also held as the shared mesh; null when there is no shared mesh.
    Ref<Mesh> mesh();
    // Assigns a mesh as this object's own (the same as setting sharedMesh).
    void setMesh(Ref<Mesh> mesh);

private:
    Ref<Mesh> instance_;  // not reflected: a clone makes its own
};

}  // namespace engine
