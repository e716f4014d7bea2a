/*
 * Copies from an engine mesh what cutting needs: bone weights at run time, a snapshot at edit
 * time.
 */
#include "dismemberment/MeshDataClass.h"

namespace Quillmarsh::Rendvane {

void MeshDataClass::InitializeRuntimeMeshData(const engine::Mesh& mesh) { boneWeights = mesh.boneWeights(); }

void MeshDataClass::InitializeEditorMeshData(const engine::Mesh& mesh) {
    serializableMesh = {};
    serializableMesh.FillDataFromMesh(mesh);
}

}  // namespace Quillmarsh::Rendvane
