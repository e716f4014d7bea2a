// The static geometry of the running scenes, as world-space triangles for the navigation mesh: the
// meshes marked with a NavMeshSource and the colliders of objects marked static.

#include "engine/core/game_object.h"
#include "engine/mesh/mesh.h"
#include "engine/mesh/mesh_filter.h"
#include "engine/navigation/detail/nav_world.h"
#include "engine/navigation/nav_mesh_source.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"

namespace engine::detail {

namespace {
struct Sink {
    std::vector<float>& vertices;
    std::vector<int>& triangles;

    int add(Vector3 v) {
        vertices.insert(vertices.end(), {v.x, v.y, v.z});
        return static_cast<int>(vertices.size() / 3) - 1;
    }
    // A mirroring transform turns the winding over; the faces must keep facing the same way.
    void triangle(int a, int b, int c, bool mirrored) {
        if (mirrored) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }
};

void addMesh(Sink& sink, const Mesh& mesh, const Matrix4x4& toWorld) {
    const bool mirrored = toWorld.determinant() < 0.0f;
    const int base = static_cast<int>(sink.vertices.size() / 3);
    for (const Vector3& v : mesh.vertices()) sink.add(toWorld.multiplyPoint3x4(v));
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        if (mesh.getSubMesh(s).topology != MeshTopology::Triangles) continue;
        const std::vector<int> tris = mesh.getTriangles(s);
        for (size_t i = 0; i + 2 < tris.size(); i += 3)
            sink.triangle(base + tris[i], base + tris[i + 1], base + tris[i + 2], mirrored);
    }
}
}  // namespace

void gatherSceneGeometry(std::vector<float>& vertices, std::vector<int>& triangles) {
    vertices.clear();
    triangles.clear();
    Sink sink{vertices, triangles};
    std::vector<Vector3> scratch;
    std::vector<int> scratchIndices;
    forEachLiveObject([&](GameObject& o) {
        if (o.isDestroyPending() || !o.activeInHierarchy()) return true;
        const Matrix4x4 toWorld = o.transform().localToWorldMatrix();
        if (Ref<NavMeshSource> source = o.getComponent<NavMeshSource>(); source && source->enabled())
            if (Ref<MeshFilter> filter = o.getComponent<MeshFilter>())
                if (const Mesh* mesh = filter->sharedMesh.get()) addMesh(sink, *mesh, toWorld);
        // The solid colliders of static objects; triggers and character controllers are no ground.
        if (o.isStatic)
            for (const Ref<Collider>& c : o.getComponents<Collider>()) {
                if (c->isTrigger() || dynamic_cast<const CharacterController*>(c.get())) continue;
                scratch.clear();
                scratchIndices.clear();
                c->appendWorldTriangles(scratch, scratchIndices);
                const int base = static_cast<int>(vertices.size() / 3);
                for (const Vector3& v : scratch) sink.add(v);
                for (size_t i = 0; i + 2 < scratchIndices.size(); i += 3)
                    sink.triangle(base + scratchIndices[i], base + scratchIndices[i + 1], base + scratchIndices[i + 2], false);
            }
        return true;
    });
}

}  // namespace engine::detail
