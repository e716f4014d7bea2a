/*
 * Gives pieces and detached children their layer, tag, colliders and rigid bodies after a cut or
 * an explosion. Pieces go through ExecuteModuleInternal to ExecuteInternal, which picks a collider
 * from the settings, the vertex count and the stored bounds; children go through
 * ExecuteModuleInternalChildren to ExecuteInternalChild, which registers what it adds with the
 * child's DetachedChild marker. SetupBody then makes one body for a cut limb, or one per piece for
 * an explosion. Both paths leave a collider that is already there alone, so running them again
 * does not stack colliders.
 */
#include "dismemberment/submodules/SubModulePhysics.h"

#include <algorithm>
#include <array>

#include "engine/mesh/mesh_filter.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "dismemberment/DetachedChild.h"
#include "dismemberment/Rendvane.h"
#include "dismemberment/submodules/detail/SubModuleHelpers.h"
#include "shared/utility/QMMeshUtility.h"

namespace Quillmarsh::Rendvane {

using engine::GameObject;
using engine::Mesh;
using engine::Ref;
using engine::Vector3;

namespace {

// The integer quarter keeps all four indices in range. With 10 vertices q is 2 and the samples are
// 0, 2, 4 and 6; with fewer than 4 vertices q is 0 and the result is simply vertex 0. An empty
// mesh gives the origin.
Vector3 SampleCentre(const Mesh& mesh) {
    const auto& vertices = mesh.vertices();
    if (vertices.empty()) return Vector3::zero();
    const size_t q = vertices.size() / 4;
    return (vertices[0] + vertices[q] + vertices[2 * q] + vertices[3 * q]) * 0.25f;
}

}  // namespace

void SubModulePhysics::MatchBoxColliderToBounds(const Mesh& mesh, Vector3 boundsSize, engine::BoxCollider& box) {
    box.setSize(boundsSize);
    box.setCenter(SampleCentre(mesh));
}

// For a size of (1, 4, 2) the sorted extents are 1, 2, 4, so the radius is 1, the height 4 and the
// direction 1, the y axis. The strict comparisons settle ties: (3, 3, 1) gives x, and (1, 3, 3)
// gives y.
void SubModulePhysics::MatchCapsuleColliderToBounds(const Mesh& mesh, Vector3 boundsSize,
                                                    engine::CapsuleCollider& capsule) {
    std::array<float, 3> sorted = {boundsSize.x, boundsSize.y, boundsSize.z};
    std::sort(sorted.begin(), sorted.end());
    capsule.setRadius(sorted[1] * 0.5f);
    capsule.setHeight(sorted[2]);
    int direction = 0;
    if (boundsSize.z > std::max(boundsSize.x, boundsSize.y)) direction = 2;
    else if (boundsSize.y > boundsSize.x) direction = 1;
    capsule.setDirection(direction);
    capsule.setCenter(SampleCentre(mesh));
}

bool SubModulePhysics::IsCharacter(const GameObject& obj) const {
    return _rendvane && &_rendvane->gameObject() == &obj;
}

void SubModulePhysics::SetLayerAndTag(GameObject& obj) const {
    if (IsCharacter(obj)) return;
    obj.setLayer(layer);
    if (!tag.empty() && tag != "Untagged") obj.setTag(tag);
}

// Reuses a body that is already on the object. A mass of zero or less keeps the body's current
// mass, while both drags are always overwritten.
void SubModulePhysics::SetupBody(GameObject& obj, float mass, Vector3 force) const {
    Ref<engine::Rigidbody> body = obj.getComponent<engine::Rigidbody>();
    if (!body) body.reset(&obj.addComponent<engine::Rigidbody>());
    if (mass > 0) body->setMass(mass);
    body->setDrag(drag);
    body->setAngularDrag(angularDrag);
    if (detail::IsNonZero(force)) body->addForce(force);
}

// The children come first because they need handling in both cases, also when the ragdoll branch
// returns early with just the layer and tag set on the limb's root.
void SubModulePhysics::ExecuteModuleCut(SubModuleClass& subModuleClass) {
    ExecuteModuleInternalChildren(subModuleClass);
    if (subModuleClass.subRagdoll) {
        if (subModuleClass.parent) SetLayerAndTag(*subModuleClass.parent);
        return;
    }
    ExecuteModuleInternal(subModuleClass);
    if (rigidbody && subModuleClass.parent) {
        // One body for the limb: its chunks' colliders are below it.
        const float mass =
            subModuleClass.subModuleObjectClasses.empty() ? 0.0f : subModuleClass.subModuleObjectClasses.back().mass;
        SetupBody(*subModuleClass.parent, mass, subModuleClass.force);
    }
}

void SubModulePhysics::ExecuteModuleExplosion(SubModuleClass& subModuleClass) {
    ExecuteModuleInternal(subModuleClass);
    if (engine::Application::isPlaying()) ExecuteModuleInternalChildren(subModuleClass);
    if (!rigidbody) return;
    for (SubModuleObjectClass& entry : subModuleClass.subModuleObjectClasses)
        if (entry.obj) SetupBody(*entry.obj, entry.mass, entry.force);
}

void SubModulePhysics::ExecuteModuleInternal(SubModuleClass& subModuleClass) {
    if (subModuleClass.parent) SetLayerAndTag(*subModuleClass.parent);
    for (SubModuleObjectClass& entry : subModuleClass.subModuleObjectClasses) ExecuteInternal(entry);
}

void SubModulePhysics::ExecuteModuleInternalChildren(SubModuleClass& subModuleClass) {
    if (optimizeMesh && _rendvane) _rendvane->meshOptimized = true;
    for (const Ref<engine::Transform>& child : subModuleClass.children) {
        // Children that are gone, or that have no mesh filter, are passed over and get neither
        // layer nor collider.
        if (!child) continue;
        const Ref<engine::MeshFilter> holder = child->gameObject().getComponent<engine::MeshFilter>();
        // The shared mesh: the collider only reads it, and an own copy would be a new asset per call.
        if (holder) ExecuteInternalChild(child->gameObject(), holder->sharedMesh);
    }
}

// Layer and tag are set before the early returns, so a piece that has a collider already, or has
// no mesh, still gets them.
void SubModulePhysics::ExecuteInternal(SubModuleObjectClass& entry) {
    if (!entry.obj) return;
    GameObject& obj = *entry.obj;
    SetLayerAndTag(obj);
    if (obj.getComponent<engine::Collider>()) return;
    // Pieces without a mesh get no collider.
    if (!entry.mesh) return;
    Mesh& mesh = *entry.mesh;
    // Reordering and the new bounds change the mesh itself, and both are done before any collider
    // is made from it.
    if (optimizeMesh) {
        mesh.optimizeReorderVertexBuffer();
        if (_rendvane) _rendvane->meshOptimized = true;
    }
    mesh.recalculateBounds();
    const int vertexCount = mesh.vertexCount();

    // Squared diagonals are compared, so the stored size wins when the renderer's diagonal is more
    // than about 1.41 times the stored one. A stored (1, 1, 1) gives 3: a renderer size of (2, 2,
    // 1) gives 9, and 6 < 9 selects the stored fit, while (2, 1, 1) gives 6 and does not. Without
    // a renderer the world value is 0 and the stored fit is not chosen.
    const float stored = entry.boundsSize.sqrMagnitude();
    const float world = entry.renderer ? entry.renderer->bounds().size().sqrMagnitude() : 0.0f;
    const bool fitToStored = 2 * stored < world;

    // These lambdas add the component when called, not when defined, so each must be called only
    // in the branch that was chosen.
    auto storedBox = [&]() -> engine::Collider& {
        auto& box = obj.addComponent<engine::BoxCollider>();
        MatchBoxColliderToBounds(mesh, entry.boundsSize, box);
        return box;
    };
    auto storedCapsule = [&]() -> engine::Collider& {
        auto& capsule = obj.addComponent<engine::CapsuleCollider>();
        MatchCapsuleColliderToBounds(mesh, entry.boundsSize, capsule);
        return capsule;
    };
    auto convexMesh = [&]() -> engine::Collider& {
        auto& meshCollider = obj.addComponent<engine::MeshCollider>();
        meshCollider.setConvex(true);
        return meshCollider;
    };

    engine::Collider* added = nullptr;
    // Only Box and Capsule look at fitToStored. Mesh and Automatic go to the switch whatever the
    // bounds say.
    if (fitToStored && collider == Enums::Collider::Box) added = &storedBox();
    else if (fitToStored && collider == Enums::Collider::Capsule) added = &storedCapsule();
    else {
        switch (collider) {
            case Enums::Collider::Box: added = &obj.addComponent<engine::BoxCollider>(); break;
            case Enums::Collider::Capsule: {
                auto& capsule = obj.addComponent<engine::CapsuleCollider>();
                Shared::Utility::QMMeshUtility::MatchCapsuleColliderToBounds(mesh, capsule);
                added = &capsule;
                break;
            }
            case Enums::Collider::Mesh: added = &convexMesh(); break;
            case Enums::Collider::Automatic:
                // The limit itself still counts as small: at 2000, a mesh of 2000 vertices gets a
                // convex mesh collider and one of 2001 the fallback, sized from the stored bounds.
                if (vertexCount > vertexLimit)
                    added = fallbackCollider == Enums::FallbackCollider::Capsule ? &storedCapsule() : &storedBox();
                else
                    added = &convexMesh();
                break;
            case Enums::Collider::None: return;
        }
    }
    if (added && _rendvane) added->setMaterial(_rendvane->physicMaterial);
}

void SubModulePhysics::ExecuteInternalChild(GameObject& child, const Ref<Mesh>& mesh) {
    // A child without a marker gets layer and tag only, since there is nothing to register added
    // components with and the reset could not remove them.
    const Ref<DetachedChild> marker = child.getComponent<DetachedChild>();
    if (!marker) {
        SetLayerAndTag(child);
        return;
    }
    if (collider != Enums::Collider::None && !child.getComponent<engine::Collider>()) {
        engine::Collider* added = nullptr;
        auto capsule = [&]() -> engine::Collider& {
            auto& c = child.addComponent<engine::CapsuleCollider>();
            // Without a mesh there is nothing to fit, and the capsule keeps the size it was
            // created with.
            if (mesh) Shared::Utility::QMMeshUtility::MatchCapsuleColliderToBounds(*mesh, c);
            return c;
        };
        auto convexMesh = [&]() -> engine::Collider& {
            auto& c = child.addComponent<engine::MeshCollider>();
            c.setConvex(true);
            return c;
        };
        // Children have no stored bounds, so unlike pieces there is no choice of fit here.
        switch (collider) {
            case Enums::Collider::Box: added = &child.addComponent<engine::BoxCollider>(); break;
            case Enums::Collider::Capsule: added = &capsule(); break;
            case Enums::Collider::Mesh: added = &convexMesh(); break;
            case Enums::Collider::Automatic:
                if (mesh && mesh->vertexCount() > vertexLimit)
                    added = fallbackCollider == Enums::FallbackCollider::Capsule
                                ? &capsule()
                                : static_cast<engine::Collider*>(&child.addComponent<engine::BoxCollider>());
                else
                    added = &convexMesh();
                break;
            case Enums::Collider::None: break;
        }
        if (added) {
            if (_rendvane) added->setMaterial(_rendvane->physicMaterial);
            // Registered only when added here, so a collider the child already had is not removed
            // by the reset.
            marker->RegisterComponent(*added);
        }
    }
    // Only a body added here is registered: the reset removes what was added, never the child's own.
    if (rigidbody && !child.getComponent<engine::Rigidbody>())
        marker->RegisterComponent(child.addComponent<engine::Rigidbody>());
}

}  // namespace Quillmarsh::Rendvane
