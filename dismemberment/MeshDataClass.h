#pragma once
// The source mesh of a character's cut data: its snapshot and its bone weights.

#include <vector>

#include "engine/core/reflection.h"
#include "engine/mesh/mesh.h"
#include "shared/utility/SerializableMesh.h"

namespace Quillmarsh::Rendvane {

struct MeshDataClass {
    // The uncut skinned mesh; its `indexes` hold 0..n-1.
    Shared::Tools::SerializableMesh serializableMesh;
    // Four influences per vertex; replaced at start-up by those of the live mesh.
    std::vector<engine::BoneWeight> boneWeights;

    // Run time: takes the bone weights of the character's live mesh.
    void InitializeRuntimeMeshData(const engine::Mesh& mesh);
    // Edit time: a new snapshot filled from the mesh.
    void InitializeEditorMeshData(const engine::Mesh& mesh);
};

ENGINE_RECORD_FIELDS(MeshDataClass, serializableMesh, boneWeights)

}  // namespace Quillmarsh::Rendvane
