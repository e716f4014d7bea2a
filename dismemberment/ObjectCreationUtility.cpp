/*
 * Produces a part object that shows a mesh, and lists the neighbours of each vertex used by a
 * mesh's triangles. Creation takes a pooled part or builds a new one, then runs either through the
 * same tagging, naming, scene placement and registration. Both ways stamp the part with the
 * component's instance id, which Pool::Release compares before it takes a part back.
 */
#include "dismemberment/ObjectCreationUtility.h"

#include "engine/mesh/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene_manager.h"
#include "dismemberment/Pool.h"
#include "dismemberment/RendPoolable.h"
#include "dismemberment/RendTags.h"
#include "dismemberment/Rendvane.h"

namespace Quillmarsh::Rendvane {

using engine::GameObject;
using engine::Ref;

Ref<GameObject> ObjectCreationUtility::CreateMeshObject(Rendvane& rendvane, const Ref<engine::Mesh>& mesh,
                                                        const std::string& name, BoneTag boneTag) {
    Ref<GameObject> part;
    // The null tests come before the members they guard. At edit time the result is false, so a
    // new object is made.
    const bool pooled = rendvane._globalSettings && rendvane._globalSettings->poolActive &&
                        engine::Application::isPlaying() && rendvane._defaultReferences &&
                        rendvane._defaultReferences->pooledMesh;
    if (pooled) {
        part = Pool::Get(*rendvane._defaultReferences->pooledMesh, rendvane.instanceId());
        if (!part) return part;
        if (Ref<engine::MeshFilter> filter = part->getComponent<engine::MeshFilter>()) filter->sharedMesh = mesh;
    } else {
        GameObject& made = GameObject::create(name);
        made.addComponent<engine::MeshFilter>().sharedMesh = mesh;
        made.addComponent<engine::MeshRenderer>();
        made.addComponent<RendPoolable>().m_InstanceID = rendvane.instanceId();
        made.addComponent<RendTags>();
        part.reset(&made);
    }
    if (Ref<RendTags> tags = part->getComponent<RendTags>()) {
        tags->characterTags = rendvane.rendTags;
        tags->boneTag = boneTag;
    }
    part->setName(name);
    part->transform().setParent(nullptr, true);
    // A part returned to the pool was marked to survive scene loads; the move ties it to the
    // character's scene again.
    engine::SceneManager::moveGameObjectToScene(*part, rendvane.gameObject().scene());
    rendvane.AddDetachedObject(part);
    return part;
}

std::unordered_map<int32_t, std::vector<int32_t>> ObjectCreationUtility::BuildAdjacencyDict(const engine::Mesh& mesh) {
    std::unordered_map<int32_t, std::vector<int32_t>> adjacency;
    const std::vector<int> triangles = mesh.triangles();
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // Triangles that share an edge repeat neighbours: (0, 1, 2) and (0, 2, 3) give vertex 0
        // the list 1, 2, 2, 3.
        auto& la = adjacency[a];
        la.push_back(b);
        la.push_back(c);
        auto& lb = adjacency[b];
        lb.push_back(a);
        lb.push_back(c);
        auto& lc = adjacency[c];
        lc.push_back(a);
        lc.push_back(b);
    }
    return adjacency;
}

}  // namespace Quillmarsh::Rendvane
