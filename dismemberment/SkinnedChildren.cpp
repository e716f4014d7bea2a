/*
 * Both public functions hand a predicate to one shared loop, which walks the component's skinned
 * children, bakes each accepted one into the mesh stored at the same index and wraps that mesh in
 * a new static object. The copy takes over the child's position, rotation and materials, and is
 * registered with the component as a detached object.
 */
#include "dismemberment/SkinnedChildren.h"

#include "engine/render/skinned_mesh_renderer.h"
#include "dismemberment/DetachedChild.h"
#include "dismemberment/ObjectCreationUtility.h"
#include "dismemberment/Rendvane.h"

namespace Quillmarsh::Rendvane {

using engine::Ref;
using engine::Transform;

namespace {

template <class Filter>
std::vector<Ref<Transform>> copySkinnedChildren(Rendvane& rendvane, Filter&& filter) {
    std::vector<Ref<Transform>> copies;
    for (size_t i = 0; i < rendvane.skinnedChildren.size(); ++i) {
        engine::SkinnedMeshRenderer* child = rendvane.skinnedChildren[i].get();
        // The baked meshes exist only once mesh cutting was prepared.
        if (!child || !child->enabled() || i >= rendvane.skinnedChildrenBakedMeshes.size() || !filter(*child)) continue;
        const Ref<engine::Mesh>& baked = rendvane.skinnedChildrenBakedMeshes[i];
        if (!baked) continue;
        // Baking overwrites the stored mesh with the current pose, so it has to come before the
        // object is built around that mesh.
        child->bakeMesh(*baked);
        Ref<engine::GameObject> copy = ObjectCreationUtility::CreateMeshObject(
            rendvane, baked, rendvane.gameObject().name() + " - " + child->gameObject().name(), BoneTag::Child);
        if (!copy) continue;
        copy->transform().setPositionAndRotation(child->transform().position(), child->transform().rotation());
        if (Ref<engine::Renderer> renderer = copy->getComponent<engine::Renderer>())
            renderer->setMaterials(child->materials());
        // Reached only once the copy exists. When CreateMeshObject yields nothing, the loop has
        // already moved on and the original renderer stays visible.
        child->setEnabled(false);
        rendvane.AddDetachedObject(copy);
        copy->addComponent<DetachedChild>();
        copies.emplace_back(&copy->transform());
    }
    return copies;
}

}  // namespace

std::vector<Ref<Transform>> SkinnedChildren::CreateSkinnedChildren(Rendvane& _rendvane) {
    return copySkinnedChildren(_rendvane, [](const engine::SkinnedMeshRenderer&) { return true; });
}

std::vector<Ref<Transform>> SkinnedChildren::CreateSkinnedChildrenForBone(Rendvane& _rendvane, const Transform& bone) {
    return copySkinnedChildren(_rendvane, [&](const engine::SkinnedMeshRenderer& child) {
        // A child without a root bone cannot be tied to a cut, so it is passed over here, while
        // CreateSkinnedChildren still copies it.
        const Transform* root = child.rootBone.get();
        return root && (root->isChildOf(bone) || bone.isChildOf(*root));
    });
}

}  // namespace Quillmarsh::Rendvane
