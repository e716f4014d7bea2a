#pragma once
// Making static part objects, and the vertex adjacency of a mesh (an edit-time query of the bake).

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/mesh/mesh.h"
#include "dismemberment/BoneTag.h"

namespace Quillmarsh::Rendvane {

class Rendvane;

class ObjectCreationUtility {
public:
    ObjectCreationUtility() = delete;

    // A part object showing `mesh`: from the shared part pool, stamped with the component's id (pool
    // on and playing), or else a new object with a mesh filter, a mesh renderer, a RendPoolable
    // stamped with the component's id and a RendTags. It gets the character's tags and `boneTag`, is
    // named `name`, detached from any parent, moved into the component's scene and registered with the
    // component as a poolable object. No collider or rigid body. Null when the pool cannot make one.
    static engine::Ref<engine::GameObject> CreateMeshObject(Rendvane& rendvane, const engine::Ref<engine::Mesh>& mesh,
                                                            const std::string& name, BoneTag boneTag);

    // For every corner of every triangle (a, b, c) of the whole triangle list, in order: a lists b then
    // c, b lists a then c, c lists a then b. Duplicates stay.
    static std::unordered_map<int32_t, std::vector<int32_t>> BuildAdjacencyDict(const engine::Mesh& mesh);
};

}  // namespace Quillmarsh::Rendvane
