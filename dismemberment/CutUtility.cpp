#include "dismemberment/CutUtility.h"

#include <limits>
#include <string>

#include "engine/render/renderer.h"
#include "dismemberment/MeshCutJobs.h"
#include "dismemberment/ObjectCreationUtility.h"
#include "dismemberment/RendMesh.h"
#include "dismemberment/RendMultiCut.h"
#include "dismemberment/Rendvane.h"

namespace Quillmarsh::Rendvane {

int32_t CutUtility::FindNearestTransformIndex(const std::vector<engine::Ref<engine::Transform>>& transforms,
                                              engine::Vector3 position) {
    int32_t best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < transforms.size(); ++i) {
        if (!transforms[i]) continue;
        const float d = (transforms[i]->position() - position).sqrMagnitude();
        if (d < bestDistance) {
            best = static_cast<int32_t>(i);
            bestDistance = d;
        }
    }
    return best;
}

SubModuleObjectClass CutUtility::CreateSubModuleObjectClass(RendMultiCut& rendMultiCut, ChunkClass& chunkClass,
                                                            const engine::Transform& transform,
                                                            const std::vector<engine::Vector3>& bakedVertices,
                                                            BoneTag boneTag) {
    SubModuleObjectClass record;
    MeshCutJobs::IndexesSnapshotExplosion(transform, chunkClass, bakedVertices);
    if (!rendMultiCut._rendvane) return record;
    const std::string name = rendMultiCut.gameObject().name() + " - " + chunkClass.boneName + " - " +
                             std::to_string(chunkClass.cutIndexClassIndex);
    const engine::Ref<engine::GameObject> obj =
        ObjectCreationUtility::CreateMeshObject(*rendMultiCut._rendvane, chunkClass.mesh, name, boneTag);
    if (!obj) return record;
    obj->transform().setPositionAndRotation(transform.position(), transform.rotation());
    record.obj = obj;
    record.mesh = chunkClass.mesh;
    record.renderer = obj->getComponent<engine::Renderer>();
    record.cutCenters = chunkClass.cutCenters;
    record.boneTag = boneTag;
    record.boundsSize = chunkClass.boundsSize;
    RendMesh& rendMesh = obj->addComponent<RendMesh>();
    rendMesh._rendMultiCut.reset(&rendMultiCut);
    rendMesh._boneName = chunkClass.boneName;
    return record;
}

}  // namespace Quillmarsh::Rendvane
