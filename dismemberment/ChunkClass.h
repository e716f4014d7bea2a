#pragma once
// One chunk: the piece of one bone between two cut positions (or the last one and the bone's far end),
// as a mesh of its own in the space of the source mesh.
//
// The stored records live in the cut data. A character's run-time records (one per stored chunk,
// Rendvane::bonesClasses) carry copies of the stored lists, no snapshot, and the fields marked run time.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/math/vector.h"
#include "engine/mesh/mesh.h"
#include "dismemberment/ExplosionIndexClass.h"
#include "shared/utility/SerializableMesh.h"

namespace Quillmarsh::Rendvane {

struct ChunkClass {
    std::string boneName;
    // The cut index at which the chunk begins.
    int32_t cutIndexClassIndex = 0;
    Shared::Tools::SerializableMesh serializableMesh;
    // Parallel lists: chunk vertex values[k] is a copy of source vertex keys[k] and takes its posed
    // position when the chunk becomes an object.
    std::vector<int32_t> keys;
    std::vector<int32_t> values;
    // One cap per open boundary of the chunk mesh.
    std::vector<ExplosionIndexClass> indexClasses;

    // ---- run time -------------------------------------------------------------------------------
    // Built from the snapshot at set-up; replaced by the capped mesh when the chunk becomes an object.
    engine::Ref<engine::Mesh> mesh;
    // Twice the extents of the mesh's bounds as built at set-up.
    engine::Vector3 boundsSize;
    // World centres of the caps from the latest snapshot, one per cap (zero for an empty ring).
    std::vector<engine::Vector3> cutCenters;
};

ENGINE_RECORD_FIELDS(ChunkClass, boneName, cutIndexClassIndex, serializableMesh, keys, values, indexClasses)

}  // namespace Quillmarsh::Rendvane
