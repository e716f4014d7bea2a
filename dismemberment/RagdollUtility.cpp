#include "dismemberment/RagdollUtility.h"

#include "engine/scene/instantiate.h"
#include "engine/scene/scene.h"
#include "dismemberment/RendBone.h"

namespace Quillmarsh::Rendvane {

using engine::GameObject;
using engine::Ref;
using engine::Transform;

void RagdollUtility::ToggleRagdoll(std::span<const Ref<RendBone>> rendBones, bool active,
                                   engine::SkinnedMeshRenderer* smr, bool updateWhenOffscreenDefault) {
    for (const Ref<RendBone>& bone : rendBones) {
        engine::Rigidbody* body = bone ? bone->_rigidbody.get() : nullptr;
        if (!body) continue;
        body->setKinematic(!active);
        if (active) {
            body->setVelocity(engine::Vector3::zero());
            body->setAngularVelocity(engine::Vector3::zero());
        }
    }
    if (smr) smr->updateWhenOffscreen = active || updateWhenOffscreenDefault;
}

Ref<GameObject> RagdollUtility::CreateRagdollObject(engine::SkinnedMeshRenderer& smr, const std::string& objName) {
    Transform* rootBone = smr.rootBone.get();
    if (!rootBone) return {};
    Transform& rendererTransform = smr.transform();
    Transform* rendererParent = rendererTransform.parent();
    Transform* rootBoneParent = rootBone->parent();

    GameObject& holder = GameObject::create("Ragdoll Holder", smr.gameObject().scene());
    holder.transform().setPositionAndRotation(rendererTransform.position(), rendererTransform.rotation());
    rendererTransform.setParent(&holder.transform(), true);
    rootBone->setParent(&holder.transform(), true);

    Ref<GameObject> clone = engine::instantiate(Ref<GameObject>(&holder));
    if (clone) clone->setName(objName);

    rendererTransform.setParent(rendererParent, true);
    rootBone->setParent(rootBoneParent, true);
    engine::destroy(holder);
    return clone;
}

}  // namespace Quillmarsh::Rendvane
