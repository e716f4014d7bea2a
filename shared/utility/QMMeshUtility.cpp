/*
 * Combines, queries and edits meshes, with most public methods forwarding to an Internal twin that
 * does the work. Combining takes two routes: the engine's combineMeshes fed with a list of
 * entries, or the Concatenation helper, which gathers the streams by hand and builds a mesh from
 * them. Packing by material runs the engine route twice, first inside each material group and then
 * across the groups. The scene-object form collects entries in world space and installs the result
 * on a root object. No state is kept between calls; results go into new meshes, output arguments
 * or the objects passed in.
 */
#include "shared/utility/QMMeshUtility.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_set>

#include "engine/core/assets.h"
#include "engine/mesh/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace Quillmarsh::Shared::Utility {

using engine::CombineInstance;
using engine::Matrix4x4;
using engine::Mesh;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

// At 65,535 vertices the highest index is 65,534, so the 16-bit value 65,535 is never used as an
// index. One vertex more switches build() to 32 bits.
constexpr size_t kMaxVertices16 = 65535;

// The streams of a concatenation, filled mesh by mesh.
struct Concatenation {
    // Positions set the vertex count. The other streams grow only by what each source mesh has, so
    // they can fall behind, and build() uses their lengths to decide which to keep.
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uv0, uv1;
    std::vector<Vector4> tangents;
    std::vector<engine::Color> colors;
    std::vector<std::vector<int>> triangleLists;

    // A null matrix copies the mesh as it is. All its vertices are taken, whether or not a
    // triangle uses them.
    void append(const Mesh& mesh, const Matrix4x4* matrix) {
        // Read before this mesh's positions are added, so it counts only earlier vertices. After a
        // mesh of 4 vertices, index 2 of the next mesh becomes 6.
        const int offset = static_cast<int>(positions.size());
        for (const Vector3& p : mesh.vertices()) positions.push_back(matrix ? matrix->multiplyPoint3x4(p) : p);
        // Directions take the matrix's rotation and scale but not its translation. They are not
        // normalised here, so a scaling matrix changes their length.
        for (const Vector3& n : mesh.normals()) normals.push_back(matrix ? matrix->multiplyVector(n) : n);
        for (const Vector4& t : mesh.tangents())
            tangents.push_back(matrix ? Vector4(matrix->multiplyVector(Vector3(t)), t.w) : t);
        const std::vector<Vector2> first = mesh.uv(0);
        uv0.insert(uv0.end(), first.begin(), first.end());
        const std::vector<Vector2> second = mesh.uv(1);
        if (!second.empty()) uv1.insert(uv1.end(), second.begin(), second.end());
        colors.insert(colors.end(), mesh.colors().begin(), mesh.colors().end());
        for (int s = 0; s < mesh.subMeshCount(); ++s) {
            // A sub-mesh of another topology has no triangles to give; it stays as an empty sub-mesh.
            std::vector<int> list;
            if (mesh.getSubMesh(s).topology == engine::MeshTopology::Triangles) list = mesh.getTriangles(s);
            for (int& index : list) index += offset;
            triangleLists.push_back(std::move(list));
        }
    }

    Ref<Mesh> build() const {
        // The new mesh is handed out through the returned Ref, and releasing it is left to the
        // caller.
        Mesh& mesh = Mesh::create();
        // 16-bit indexes cannot address more vertices than this.
        if (positions.size() > kMaxVertices16) mesh.setIndexFormat(engine::IndexFormat::UInt32);
        mesh.setVertices(positions);
        // A stream that some meshes lack is shorter than the positions; it is left out.
        const size_t n = positions.size();
        // Meshes of 4 and 3 vertices where only the first has normals give 4 normals for 7
        // positions, so none are set; keeping them would leave vertices uncovered.
        if (normals.size() == n) mesh.setNormals(normals);
        if (uv0.size() == n) mesh.setUVs(0, std::span<const Vector2>(uv0));
        if (!uv1.empty() && uv1.size() == n) mesh.setUVs(1, std::span<const Vector2>(uv1));
        if (tangents.size() == n) mesh.setTangents(tangents);
        if (colors.size() == n) mesh.setColors(colors);
        // The sub-meshes must exist before the loop fills them by number. Empty lists count too,
        // which keeps the numbering in step with the sources.
        mesh.setSubMeshCount(static_cast<int>(triangleLists.size()));
        for (size_t i = 0; i < triangleLists.size(); ++i)
            mesh.setTriangles(std::span<const int>(triangleLists[i]), static_cast<int>(i));
        mesh.recalculateBounds();
        return Ref<Mesh>(&mesh);
    }
};

// The renderer and mesh holder of the combine's root, reusing those it has.
template <class T>
T& reuseOrAdd(engine::GameObject& object) {
    // An existing component is kept along with its other settings; only when there is none is one
    // added.
    if (Ref<T> existing = object.getComponent<T>()) return *existing;
    return object.addComponent<T>();
}

}  // namespace

std::vector<Vector3> QMMeshUtility::CreateVertexList(const Mesh& mesh) { return mesh.vertices(); }

std::vector<Vector2> QMMeshUtility::CreateUVList(const Mesh& mesh, int32_t channel) {
    // Out-of-range channels are answered here with an empty list and never reach the mesh.
    if (channel < 0 || channel >= Mesh::MaxUVChannels) return {};
    return mesh.uv(channel);
}

// Tangents are derived from the normals and texture coordinates, so new normals must be in place
// before them. With `normals` false, the mesh should already hold the normals it is to keep.
void QMMeshUtility::RecalculateMeshData(Mesh& mesh, bool normals) {
    if (normals) mesh.recalculateNormals();
    mesh.recalculateTangents();
    mesh.recalculateBounds();
}

// ---- combining -----------------------------------------------------------------------------------

Ref<Mesh> QMMeshUtility::CombineMeshes(std::span<const Ref<Mesh>> meshes, bool mergeSubmeshes) {
    return CombineMeshesInternal(meshes, mergeSubmeshes);
}

Ref<Mesh> QMMeshUtility::CombineMeshesInternal(std::span<const Ref<Mesh>> meshes, bool mergeSubmeshes) {
    std::vector<CombineInstance> instances;
    instances.reserve(meshes.size());
    // Each entry names sub-mesh 0, so triangles in a mesh's later sub-meshes are not carried over.
    // The identity matrix leaves the vertices where they are.
    for (const Ref<Mesh>& m : meshes) instances.push_back({m, 0, Matrix4x4::identity()});
    Mesh& combined = Mesh::create();
    combined.combineMeshes(instances, mergeSubmeshes, true);
    return Ref<Mesh>(&combined);
}

void QMMeshUtility::CombineAndPackMeshes(const std::vector<Ref<engine::Material>>& materials,
                                         const std::vector<Ref<Mesh>>& meshes,
                                         std::vector<Ref<engine::Material>>& combinedMaterials,
                                         Ref<Mesh>& combinedMesh) {
    CombineAndPackMeshesInternal(materials, meshes, combinedMaterials, combinedMesh);
}

std::vector<QMMeshUtility::MaterialGroup> QMMeshUtility::GroupByMaterialName(
    const std::vector<Ref<engine::Material>>& materials, const std::vector<Ref<Mesh>>& meshes) {
    // A vector searched in order, rather than a map, keeps the groups in order of first
    // appearance. Names A, B, A with meshes m0, m1, m2 give A {m0, m2} and B {m1}.
    std::vector<MaterialGroup> groups;
    // The shorter list sets the limit: 3 materials with 5 meshes use only the first 3 meshes.
    const size_t n = std::min(materials.size(), meshes.size());
    for (size_t i = 0; i < n; ++i) {
        // Null materials are given an empty name, so they fall into one group instead of being
        // dropped along with their meshes.
        const std::string name = materials[i] ? materials[i]->name() : std::string();
        auto it = std::find_if(groups.begin(), groups.end(), [&](const MaterialGroup& g) { return g.name == name; });
        if (it == groups.end()) {
            // Adding a group can move the vector's storage and invalidate `it`, so the iterator is
            // taken again from the end.
            groups.push_back({name, materials[i], {}});
            it = std::prev(groups.end());
        }
        it->meshes.push_back(meshes[i]);
    }
    return groups;
}

void QMMeshUtility::CombineAndPackMeshesInternal(const std::vector<Ref<engine::Material>>& materials,
                                                 const std::vector<Ref<Mesh>>& meshes,
                                                 std::vector<Ref<engine::Material>>& combinedMaterials,
                                                 Ref<Mesh>& combinedMesh) {
    // The groups hold their own Refs and are complete before the output list is cleared, so
    // combinedMaterials may be the same vector as materials.
    const std::vector<MaterialGroup> groups = GroupByMaterialName(materials, meshes);
    std::vector<Ref<Mesh>> groupMeshes;
    combinedMaterials.clear();
    for (const MaterialGroup& g : groups) {
        // Merging leaves one sub-mesh per group. The outer combine depends on this, because
        // CombineMeshes takes only sub-mesh 0 of each input. Mesh and material are pushed
        // together, so their positions match.
        groupMeshes.push_back(CombineMeshes(g.meshes, true));
        combinedMaterials.push_back(g.material);
    }
    // Without merging, group i becomes sub-mesh i. The group meshes are read here, so they can be
    // released only afterwards.
    combinedMesh = CombineMeshes(groupMeshes, false);
    // The per-group meshes were copied into the result; they are not handed to anyone.
    for (const Ref<Mesh>& m : groupMeshes)
        if (Mesh* p = m.get()) engine::AssetStore::release(*p);
}

Ref<Mesh> QMMeshUtility::CombineMeshesManually(std::span<const Ref<Mesh>> meshes) {
    return CombineMeshesManuallyInternal(meshes);
}

Ref<Mesh> QMMeshUtility::CombineMeshesManuallyInternal(std::span<const Ref<Mesh>> meshes) {
    // Null entries are skipped and leave no gap in the sub-mesh numbering. If nothing is left, the
    // result is a new empty mesh, not a null Ref.
    Concatenation c;
    for (const Ref<Mesh>& m : meshes)
        if (const Mesh* mesh = m.get()) c.append(*mesh, nullptr);
    return c.build();
}

Ref<Mesh> QMMeshUtility::CombineMeshesManually(std::span<const CombineInstance> combineInstances) {
    return CombineMeshesManuallyInternal(combineInstances);
}

Ref<Mesh> QMMeshUtility::CombineMeshesManuallyInternal(std::span<const CombineInstance> combineInstances) {
    // Because entries bring in whole meshes, listing a mesh once per sub-mesh repeats it: two
    // entries for a mesh with two sub-meshes give four.
    Concatenation c;
    for (const CombineInstance& ci : combineInstances)
        if (const Mesh* mesh = ci.mesh.get()) c.append(*mesh, &ci.transform);
    return c.build();
}

bool QMMeshUtility::CombineMeshes(engine::GameObject& rootObj, const std::vector<Ref<engine::GameObject>>& objects,
                                  bool mergeSubMeshes, bool /*saveMesh*/) {
    if (mergeSubMeshes) CombineMeshesMergeInternal(rootObj, objects);
    else CombineMeshesInternal(rootObj, objects);
    return true;
}

void QMMeshUtility::CombineMeshesMergeInternal(engine::GameObject& rootObj,
                                               const std::vector<Ref<engine::GameObject>>& objects) {
    // Materials come from the first list element even if it adds no geometry. If it is null or has
    // no renderer, the list stays empty and the root's renderer is given no materials.
    std::vector<Ref<engine::Material>> materials;
    if (!objects.empty() && objects.front())
        if (Ref<engine::MeshRenderer> r = objects.front()->getComponent<engine::MeshRenderer>())
            materials = r->sharedMaterials();
    std::vector<CombineInstance> instances;
    for (const Ref<engine::GameObject>& o : objects) {
        if (!o) continue;
        Ref<engine::MeshFilter> filter = o->getComponent<engine::MeshFilter>();
        if (!filter || !filter->sharedMesh) continue;
        // Vertices end up in world coordinates and the root's own transform is not taken out, so
        // it applies on top when the root is drawn.
        const Matrix4x4 toWorld = o->transform().localToWorldMatrix();
        // An entry covers a single sub-mesh, so a mesh with three needs three entries sharing one
        // matrix. Unlike the unmerged path, this one accepts objects without a renderer.
        for (int s = 0; s < filter->sharedMesh->subMeshCount(); ++s) instances.push_back({filter->sharedMesh, s, toWorld});
    }
    engine::MeshRenderer& renderer = reuseOrAdd<engine::MeshRenderer>(rootObj);
    engine::MeshFilter& holder = reuseOrAdd<engine::MeshFilter>(rootObj);
    Mesh& combined = Mesh::create();
    // The entries hold their own Refs to the source meshes, so replacing the holder's mesh does
    // not change what they name, even when the root is one of the sources.
    holder.sharedMesh.reset(&combined);
    combined.combineMeshes(instances, true, true);
    renderer.setSharedMaterials(materials);
}

void QMMeshUtility::CombineMeshesInternal(engine::GameObject& rootObj,
                                          const std::vector<Ref<engine::GameObject>>& objects) {
    std::vector<Ref<engine::Material>> materials;
    std::vector<engine::BoneWeight> boneWeights;
    std::vector<Matrix4x4> bindposes;
    std::vector<CombineInstance> instances;
    for (const Ref<engine::GameObject>& o : objects) {
        if (!o) continue;
        Ref<engine::MeshRenderer> renderer = o->getComponent<engine::MeshRenderer>();
        Ref<engine::MeshFilter> filter = o->getComponent<engine::MeshFilter>();
        // This test comes before anything is collected, so a skipped object adds to none of the
        // lists.
        if (!renderer || !filter || !filter->sharedMesh) continue;
        const Mesh& mesh = *filter->sharedMesh;
        materials.insert(materials.end(), renderer->sharedMaterials().begin(), renderer->sharedMaterials().end());
        boneWeights.insert(boneWeights.end(), mesh.boneWeights().begin(), mesh.boneWeights().end());
        const Matrix4x4 toLocal = renderer->transform().worldToLocalMatrix();
        // Combined vertices are in world space while a bind pose expects mesh space. The rightmost
        // factor acts first: world-to-local brings the vertex back, then the original bind pose
        // applies.
        for (const Matrix4x4& b : mesh.bindposes()) bindposes.push_back(b * toLocal);
        instances.push_back({filter->sharedMesh, 0, o->transform().localToWorldMatrix()});
    }
    engine::MeshRenderer& renderer = reuseOrAdd<engine::MeshRenderer>(rootObj);
    engine::MeshFilter& holder = reuseOrAdd<engine::MeshFilter>(rootObj);
    Mesh& combined = Mesh::create();
    // Without merging, the i-th accepted object becomes sub-mesh i.
    combined.combineMeshes(instances, false, true);
    // Bone weights from only some of the meshes cannot cover every vertex; they are left out.
    if (boneWeights.size() == static_cast<size_t>(combined.vertexCount())) combined.setBoneWeights(boneWeights);
    combined.setBindposes(bindposes);
    combined.recalculateBounds();
    // Reordering comes after the bone weights are set, so that they move with their vertices.
    // Weights set afterwards would still be in the old order and land on the wrong vertices.
    combined.optimizeReorderVertexBuffer();
    // The holder receives the mesh only once it is complete.
    holder.sharedMesh.reset(&combined);
    renderer.setSharedMaterials(materials);
}

// ---- queries and normals -------------------------------------------------------------------------

void QMMeshUtility::GetIndexesInRadius(const Mesh& mesh, Vector3 pivot, float radius,
                                       std::vector<int32_t>& indexesInRadius, int32_t& closestIndex) {
    GetIndexesInRadiusInternal(mesh, pivot, radius, indexesInRadius, closestIndex);
}

void QMMeshUtility::GetIndexesInRadiusInternal(const Mesh& mesh, Vector3 pivot, float radius,
                                               std::vector<int32_t>& indexesInRadius, int32_t& closestIndex) {
    // Both outputs are reset first, so results of an earlier call cannot remain when nothing is in
    // range.
    closestIndex = -1;
    indexesInRadius.clear();
    float best = engine::mathf::Infinity;
    // Comparing squared distances avoids a square root per corner. Squaring also drops the sign,
    // so a radius of -2 searches like 2.
    const float radiusSq = radius * radius;
    const std::vector<Vector3>& vertices = mesh.vertices();
    // The search goes through triangle corners, so a vertex that no triangle uses is not found
    // even when it lies at the pivot.
    const std::vector<int> tris = mesh.triangles();
    std::unordered_set<int32_t> seen;
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        for (size_t corner = 0; corner < 3; ++corner) {
            const int32_t index = tris[t + corner];
            const float d = (vertices[static_cast<size_t>(index)] - pivot).sqrMagnitude();
            // A vertex exactly at the radius is kept.
            if (d > radiusSq) continue;
            // Neighbouring triangles share vertices, and the set keeps repeats out while the
            // vector keeps the order. Triangles 2, 1, 0 and 1, 2, 3, all in range, give 2, 1, 0,
            // 3.
            if (seen.insert(index).second) indexesInRadius.push_back(index);
            if (d < best) {
                best = d;
                closestIndex = index;
            }
        }
    }
}

void QMMeshUtility::EqualizeNormals(Mesh& mesh) { EqualizeNormalsInternal(mesh); }

void QMMeshUtility::EqualizeNormalsInternal(Mesh& mesh) {
    const std::vector<Vector3>& vertices = mesh.vertices();
    // The normals are a working copy, written back in one call after all groups are done.
    std::vector<Vector3> normals = mesh.normals();
    if (normals.size() != vertices.size()) return;
    // Keys compare the raw floats without tolerance, so vertices a tiny distance apart stay
    // separate, while 0.0 and -0.0 count as equal.
    std::map<std::array<float, 3>, std::vector<size_t>> groups;
    for (size_t i = 0; i < vertices.size(); ++i) groups[{vertices[i].x, vertices[i].y, vertices[i].z}].push_back(i);
    for (const auto& [position, members] : groups) {
        // A vertex alone at its position keeps its normal untouched.
        if (members.size() < 2) continue;
        Vector3 sum;
        for (size_t i : members) sum += normals[i];
        // Normals (1, 0, 0) and (0, 1, 0) average to (0.5, 0.5, 0), about 0.71 long; opposite ones
        // cancel to zero.
        const Vector3 mean = sum / static_cast<float>(members.size());
        for (size_t i : members) normals[i] = mean;
    }
    mesh.setNormals(normals);
}

void QMMeshUtility::FlipNormals(Mesh& mesh) { FlipNormalsInternal(mesh); }

void QMMeshUtility::FlipNormalsInternal(Mesh& mesh) {
    std::vector<Vector3> normals = mesh.normals();
    // Normals steer lighting and winding decides which side is drawn, so both are reversed
    // together. Tangents are not touched.
    for (Vector3& n : normals) n = -n;
    mesh.setNormals(normals);
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const engine::SubMeshDescriptor d = mesh.getSubMesh(s);
        // Only triangle lists have a three-corner winding to reverse; sub-meshes of other
        // topologies keep their indexes.
        if (d.topology != engine::MeshTopology::Triangles) continue;
        std::vector<int> tris = mesh.getTriangles(s);
        // Swapping the outer corners turns 0, 1, 2 into 2, 1, 0, which reverses the winding and
        // keeps the middle corner in place.
        for (size_t t = 0; t + 2 < tris.size(); t += 3) std::swap(tris[t], tris[t + 2]);
        mesh.setTriangles(std::span<const int>(tris), s, true, d.baseVertex);
    }
}

void QMMeshUtility::MatchCapsuleColliderToBounds(const Mesh& mesh, engine::CapsuleCollider& capsuleCollider) {
    MatchCapsuleColliderToBoundsInternal(mesh, capsuleCollider);
}

void QMMeshUtility::MatchCapsuleColliderToBoundsInternal(const Mesh& mesh, engine::CapsuleCollider& capsuleCollider) {
    const engine::Bounds& b = mesh.bounds();
    const Vector3 size = b.extents * 2.0f;
    // Sorting finds the middle and largest sizes but loses their axes, so the direction is read
    // from `size` further down. A size of (1, 4, 2) gives radius 1, height 4 and direction 1, the
    // Y axis.
    std::array<float, 3> sorted = {size.x, size.y, size.z};
    std::sort(sorted.begin(), sorted.end());
    capsuleCollider.setRadius(sorted[1] * 0.5f);
    capsuleCollider.setHeight(sorted[2]);
    capsuleCollider.setCenter(b.center);
    int direction = 0;
    // Ties go to the earlier axis: sizes (3, 3, 1) give X, and (1, 3, 3) give Y.
    if (size.z > size.x && size.z > size.y) direction = 2;
    else if (size.y > size.x) direction = 1;
    capsuleCollider.setDirection(direction);
}

// ---- bounds and transforms -----------------------------------------------------------------------

engine::Bounds QMMeshUtility::GetBoundsWorldSpace(const CombineInstance& combineInstance) {
    // An entry without a mesh uses default-constructed bounds instead of dereferencing null.
    const engine::Bounds local = combineInstance.mesh ? combineInstance.mesh->bounds() : engine::Bounds();
    return TransformBoundsToWorldInternal(local, combineInstance.transform);
}

engine::Bounds QMMeshUtility::TransformBoundsToWorldInternal(const engine::Bounds& boundsLocal,
                                                             const Matrix4x4& matrix) {
    // The box starts as a point at the moved centre, which lies inside the result. Starting from a
    // fixed point such as the origin could stretch it to places the mesh never reaches.
    engine::Bounds world(matrix.multiplyPoint3x4(boundsLocal.center), Vector3::zero());
    const Vector3 c = boundsLocal.center, e = boundsLocal.extents;
    // The three bits of `corner` pick the signs: 5 is binary 101, giving +x, -y, +z. All eight
    // corners are needed because a rotation can make any of them the extreme one. Half sizes (1,
    // 1, 1) turned 45 degrees about Y grow to about (1.41, 1, 1.41).
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 p(c.x + ((corner & 1) ? e.x : -e.x), c.y + ((corner & 2) ? e.y : -e.y),
                        c.z + ((corner & 4) ? e.z : -e.z));
        world.encapsulate(matrix.multiplyPoint3x4(p));
    }
    return world;
}

Vector3 QMMeshUtility::PointFromBBox(Vector3 center, Vector3 extents) { return center + extents; }

void QMMeshUtility::QMTranslateVertices(std::vector<Vector3>& vertices, Vector3 translation) {
    for (Vector3& v : vertices) v = v + translation;
}

void QMMeshUtility::QMRotateVertices(std::vector<Vector3>& vertices, engine::Quaternion rotation, Vector3 pivot) {
    for (Vector3& v : vertices) v = pivot + rotation * (v - pivot);
}

void QMMeshUtility::QMScaleVertices(std::vector<Vector3>& vertices, Vector3 scaleFactor, Vector3 center) {
    // Scaling by 2 about a centre at 1 moves a coordinate of 3 to 5, while one at the centre stays
    // put.
    for (Vector3& v : vertices) v = center + Vector3::scale(scaleFactor, v - center);
}

void QMMeshUtility::QMTranslateCombine(CombineInstance& combineInstance, Vector3 translation) {
    if (translation == Vector3::zero()) return;
    // The new matrix stands on the left, so the translation is not affected by the entry's own
    // scale: with a scale of 2 and a translation of 3, a point at 1 goes to 5, not 8.
    combineInstance.transform = Matrix4x4::translate(translation) * combineInstance.transform;
}

void QMMeshUtility::QMRotateCombine(CombineInstance& combineInstance, Vector3 pivot, engine::Quaternion rotation) {
    // The dot product with the identity is the quaternion's w. A w near -1 describes the same
    // neutral rotation but passes this test, and is then applied with almost no effect.
    if (engine::Quaternion::dot(rotation, engine::Quaternion::identity()) > 0.999999f) return;
    // Read from the right: the pivot moves to the origin, the rotation is applied, and the pivot
    // moves back. Without the outer two, the entry would turn about the origin.
    const Matrix4x4 m = Matrix4x4::translate(pivot) * Matrix4x4::rotate(rotation) * Matrix4x4::translate(-pivot);
    combineInstance.transform = m * combineInstance.transform;
}

void QMMeshUtility::QMRotateCombine(CombineInstance& combineInstance, Vector3 pivot, Vector3 eulerRotation) {
    if (eulerRotation == Vector3::zero()) return;
    // The quaternion overload's tolerance still applies: a turn of 0.1 degrees about one axis
    // passes the zero test here but is dropped there, so repeated steps that small do not add up.
    QMRotateCombine(combineInstance, pivot, engine::Quaternion::euler(eulerRotation));
}

void QMMeshUtility::QMScaleCombine(CombineInstance& combineInstance, Vector3 pivot, Vector3 size) {
    if (size == Vector3::one()) return;
    // The same pivot sandwich as for rotation, which keeps the pivot point fixed while everything
    // else moves away from it or towards it.
    const Matrix4x4 m = Matrix4x4::translate(pivot) * Matrix4x4::scale(size) * Matrix4x4::translate(-pivot);
    combineInstance.transform = m * combineInstance.transform;
}

}  // namespace Quillmarsh::Shared::Utility
