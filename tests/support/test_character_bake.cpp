/*
 * Bakes the cut data of a skinned character from a list of bones and cut planes.
 * bakeSewVertexCount tells how many extra vertices the mesh needs behind its surface. bakeCutData
 * then works in two passes: the first splits the surface at each cut plane and caps the ring, the
 * second forms chunks from the differences between those splits. CapMaker is the state both passes
 * share: it hands out sew vertices in order and keeps the changed vertex arrays, which go back to
 * the mesh at the end. bakeBoneRecords makes the matching component records from the same input.
 */
#include "tests/support/test_character_bake.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "dismemberment/BonesUtility.h"
#include "dismemberment/MeshCutJobs.h"
#include "dismemberment/MeshNativeDataClass.h"
#include "dismemberment/ObjectCreationUtility.h"

namespace testing_support {

using namespace Quillmarsh::Rendvane;
using engine::Mesh;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using Indexes = std::vector<int32_t>;
using Bones = std::vector<Ref<Transform>>;

namespace {

Bones selectedBones(const BakeInput& input) {
    Bones out;
    for (const BakeBone& b : input.bones) out.emplace_back(b.bone);
    return out;
}

// Both bakeSewVertexCount and bakeCutData take their child lists from here, so the sew vertices
// counted and the caps made toward children agree.
Bones firstChildrenOf(const Transform& bone, const Bones& selected) {
    return BonesUtility::GetDirectBoneChildrenSel(bone, BonesUtility::GetAllChildBones(bone, selected));
}

// Compares transforms by identity, not by name; -1 when the renderer does not list the bone.
int32_t boneIndexOf(const engine::SkinnedMeshRenderer& smr, const Transform& bone) {
    for (size_t i = 0; i < smr.bones.size(); ++i)
        if (smr.bones[i].get() == &bone) return static_cast<int32_t>(i);
    return -1;
}

// Works on a copy and drops duplicates: {4, 2, 4} gives {2, 4}. makeChunk relies on that for one
// local vertex per mesh vertex.
Indexes sorted(Indexes v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

Indexes minus(const Indexes& all, const Indexes& removed) {
    const std::set<int32_t> r(removed.begin(), removed.end());
    Indexes out;
    for (int32_t v : all)
        if (!r.count(v)) out.push_back(v);
    return out;
}

// The ring in order around the plane normal.
Indexes orderRing(Indexes ring, const std::vector<Vector3>& positions, Vector3 normal) {
    if (ring.empty()) return ring;
    Vector3 centre;
    for (int32_t v : ring) centre += positions[static_cast<size_t>(v)];
    centre /= static_cast<float>(ring.size());
    // A helper nearly parallel to the normal would give a cross product close to zero, so normals
    // within about 26 degrees of the y axis use right instead.
    const Vector3 helper = std::fabs(normal.y) < 0.9f ? Vector3::up() : Vector3::right();
    const Vector3 u = Vector3::cross(helper, normal).normalized();
    const Vector3 w = Vector3::cross(normal, u);
    auto angle = [&](int32_t v) {
        const Vector3 d = positions[static_cast<size_t>(v)] - centre;
        return std::atan2(Vector3::dot(d, w), Vector3::dot(d, u));
    };
    // Neighbours in the sorted list become neighbours on the ring, which CapMaker needs for its
    // fan. For normal (0, 1, 0), u is z and w is x, so a square's corners (x, z) come out as (-1,
    // -1), (-1, 1), (1, 1), (1, -1), at -135, -45, 45 and 135 degrees.
    std::sort(ring.begin(), ring.end(), [&](int32_t a, int32_t b) { return angle(a) < angle(b); });
    return ring;
}

// Triangles (of the whole surface) whose three corners all lie in `vertices`.
Indexes trianglesWithin(const std::vector<int>& triangles, const Indexes& vertices) {
    const std::set<int32_t> in(vertices.begin(), vertices.end());
    Indexes out;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        if (in.count(triangles[t]) && in.count(triangles[t + 1]) && in.count(triangles[t + 2]))
            out.insert(out.end(), {triangles[t], triangles[t + 1], triangles[t + 2]});
    return out;
}

// Compares corner triples as written, so (b, c, a) does not match (a, b, c). That is enough
// because both lists come from trianglesWithin, which keeps the corner order of the source.
Indexes removeTriangles(const Indexes& triangles, const Indexes& removed) {
    std::set<std::array<int32_t, 3>> r;
    for (size_t t = 0; t + 2 < removed.size(); t += 3) r.insert({removed[t], removed[t + 1], removed[t + 2]});
    Indexes out;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        if (!r.count({triangles[t], triangles[t + 1], triangles[t + 2]}))
            out.insert(out.end(), {triangles[t], triangles[t + 1], triangles[t + 2]});
    return out;
}

// The open boundaries of a surface: edges without their reverse, chained into loops.
std::vector<Indexes> boundaryLoops(const Indexes& triangles) {
    // Edges are directed. Neighbouring triangles of the same winding run their common edge in
    // opposite directions, so only border edges lack a reverse: (0, 1, 2) and (0, 2, 3) cancel 2-0
    // against 0-2 and leave the loop 0, 1, 2, 3.
    std::set<std::pair<int32_t, int32_t>> edges;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        for (int k = 0; k < 3; ++k) edges.insert({triangles[t + k], triangles[t + (k + 1) % 3]});
    std::map<int32_t, int32_t> next;
    for (const auto& [a, b] : edges)
        if (!edges.count({b, a})) next[a] = b;
    std::vector<Indexes> loops;
    while (!next.empty()) {
        Indexes loop;
        int32_t v = next.begin()->first;
        // Each visited vertex is erased, so the walk ends on reaching its start again and the
        // outer loop goes on with what remains.
        while (next.count(v)) {
            loop.push_back(v);
            const int32_t n = next[v];
            next.erase(v);
            v = n;
        }
        loops.push_back(std::move(loop));
    }
    return loops;
}

struct CapMaker {
    Mesh& mesh;
    // The next free sew vertex, one per cap. The order of the make calls decides which vertex a
    // cap gets.
    int nextSew;
    // Copies of the mesh's arrays, already long enough for the sew vertices: make writes by index
    // and does not grow them.
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<engine::BoneWeight> weights;

    // One sew vertex at the ring's centre, weighted like the ring, and a fan facing `facing`.
    void make(const Indexes& ring, Vector3 facing, Indexes& sewIndexes, Indexes& sewTriangles) {
        const int32_t sew = nextSew++;
        // The centre is the mean of four entries a quarter of the ring apart: all of a ring of 4,
        // entries 0, 2, 4 and 6 of a ring of 8. The ring must not be empty.
        const size_t n = ring.size(), s = n / 4;
        const Vector3 centre = (positions[static_cast<size_t>(ring[0])] + positions[static_cast<size_t>(ring[s])] +
                                positions[static_cast<size_t>(ring[2 * s])] + positions[static_cast<size_t>(ring[3 * s])]) *
                               0.25f;
        positions[static_cast<size_t>(sew)] = centre;
        normals[static_cast<size_t>(sew)] = facing.normalized();
        weights[static_cast<size_t>(sew)] = weights[static_cast<size_t>(ring[0])];
        sewIndexes = {sew};
        sewTriangles.clear();
        for (size_t i = 0; i < n; ++i) {
            int32_t a = ring[i], b = ring[(i + 1) % n];
            const Vector3 pa = positions[static_cast<size_t>(a)], pb = positions[static_cast<size_t>(b)];
            // One ring gets caps facing both ways, so the winding is settled per triangle: if its
            // normal points against facing, the two ring corners are swapped.
            if (Vector3::dot(Vector3::cross(pb - pa, centre - pa), facing) < 0) std::swap(a, b);
            sewTriangles.insert(sewTriangles.end(), {a, b, sew});
        }
    }
};

// Copies the vertices that the triangles use into a small mesh of their own. For the triangle (7,
// 3, 9), keys is {3, 7, 9}, values is {0, 1, 2} and the local triangle is (1, 0, 2). The source
// needs a normal, a tangent and a UV for each used vertex.
ChunkClass makeChunk(const std::string& boneName, int32_t cutIndex, const Indexes& triangles, const Mesh& source) {
    ChunkClass chunk;
    chunk.boneName = boneName;
    chunk.cutIndexClassIndex = cutIndex;
    Indexes used(triangles.begin(), triangles.end());
    chunk.keys = sorted(used);
    std::map<int32_t, int32_t> local;
    for (size_t k = 0; k < chunk.keys.size(); ++k) {
        local[chunk.keys[k]] = static_cast<int32_t>(k);
        chunk.values.push_back(static_cast<int32_t>(k));
    }
    std::vector<Vector3> positions, normals;
    std::vector<engine::Vector4> tangents;
    std::vector<engine::Vector2> uvs;
    const std::vector<engine::Vector2> sourceUv = source.uv(0);
    for (int32_t key : chunk.keys) {
        const auto k = static_cast<size_t>(key);
        positions.push_back(source.vertices()[k]);
        normals.push_back(source.normals()[k]);
        tangents.push_back(source.tangents()[k]);
        uvs.push_back(sourceUv[k]);
    }
    Indexes localTriangles;
    for (int32_t v : triangles) localTriangles.push_back(local[v]);
    Mesh& mesh = Mesh::create(boneName + " chunk");
    mesh.setVertices(positions);
    mesh.setNormals(normals);
    mesh.setTangents(tangents);
    mesh.setUVs(0, std::span<const engine::Vector2>(uvs));
    mesh.setTriangles(std::span<const int>(localTriangles));
    chunk.serializableMesh.FillDataFromMesh(mesh);
    engine::destroyImmediate(&mesh);
    // Loops are found in source numbering, then mapped, so cutIndexes point into the chunk's own
    // vertices. A tube slab open at both ends gives two entries.
    for (const Indexes& loop : boundaryLoops(triangles)) {
        ExplosionIndexClass cap;
        for (int32_t v : loop) cap.cutIndexes.push_back(local[v]);
        chunk.indexClasses.push_back(std::move(cap));
    }
    return chunk;
}

}  // namespace

// Two caps per ring cut plus one per parent and child pair: 10 ring cuts and 5 pairs need 2 * 10 +
// 5 = 25. This count and the make calls in bakeCutData must change together.
int bakeSewVertexCount(const BakeInput& input) {
    const Bones selected = selectedBones(input);
    int count = 0;
    for (size_t i = 0; i < input.bones.size(); ++i) {
        if (i > 0) count += 2 * static_cast<int>(input.bones[i].cuts.size());
        count += static_cast<int>(firstChildrenOf(*input.bones[i].bone, selected).size());
    }
    return count;
}

// The mesh must already have room for the sew vertices behind the surface, and each bone after the
// first needs at least one cut, because its parent reads that cut in pass 2.
void bakeCutData(const BakeInput& input, Mesh& mesh, SO_Storage& storage) {
    const engine::SkinnedMeshRenderer& smr = *input.smr;
    const Bones selected = selectedBones(input);
    const auto triangles = mesh.triangles();
    const auto adjacency = ObjectCreationUtility::BuildAdjacencyDict(mesh);
    CapMaker caps{mesh, input.surfaceVertexCount, mesh.vertices(), mesh.normals(), mesh.boneWeights()};

    Indexes surface(static_cast<size_t>(input.surfaceVertexCount));
    for (int32_t v = 0; v < input.surfaceVertexCount; ++v) surface[static_cast<size_t>(v)] = v;
    auto ownVertices = [&](const Transform& bone) {
        const int32_t index = boneIndexOf(smr, bone);
        Indexes own;
        for (int32_t v : surface)
            if (caps.weights[static_cast<size_t>(v)].boneIndex0 == index) own.push_back(v);
        return own;
    };

    // A snapshot from before any sew vertex is placed; native works from it and is released by
    // hand after both passes.
    MeshDataClass snapshotOfSurface;
    snapshotOfSurface.InitializeEditorMeshData(mesh);
    MeshNativeDataClass native;
    native.InitializeRuntimeMeshData(snapshotOfSurface.serializableMesh);

    storage.bonesStorageClasses.clear();
    // Pass 1: every cut's sides, ring and its two caps.
    for (size_t i = 0; i < input.bones.size(); ++i) {
        const BakeBone& baked = input.bones[i];
        const Transform& bone = *baked.bone;
        BonesStorageClass stored;
        stored.boneName = bone.name();
        // No plane splits the centre bone: its single cut covers the whole surface, without a
        // parent side or ring.
        if (i == 0) {
            CutIndexClass cut;
            cut.indexesCutSide = surface;
            cut.chunkIndexes = surface;
            cut.oppositeParentIndexes = MeshCutJobs::GetOppositeIndexes(native, {});
            stored.cutIndexClasses.push_back(std::move(cut));
        }
        // Vertices of the bones below go to the cut side without a plane test; the plane splits
        // only this bone's own vertices.
        Indexes descendants;
        for (const Ref<Transform>& d : BonesUtility::GetAllChildBones(bone, selected)) {
            const Indexes own = ownVertices(*d);
            descendants.insert(descendants.end(), own.begin(), own.end());
        }
        for (size_t k = 0; k < baked.cuts.size() && i > 0; ++k) {
            const BakeCut& c = baked.cuts[k];
            Indexes cutOwn, nonCutOwn;
            MeshCutJobs::GetVerticesCutSides(ownVertices(bone), mesh, c.point, c.normal, smr.transform(), cutOwn, nonCutOwn);
            Indexes cutSide = cutOwn;
            cutSide.insert(cutSide.end(), descendants.begin(), descendants.end());
            const Indexes parentSide = minus(surface, cutSide);
            Indexes ring;
            MeshCutJobs::GetDirectConnections(cutSide, parentSide, adjacency, ring);

            CutIndexClass cut;
            cut.cutIndex = static_cast<int32_t>(k);
            cut.cutIndexesParentSide = orderRing(ring, caps.positions, c.normal);
            // The ring joins the cut side so that triangles reaching up to it have all three
            // corners inside, where trianglesWithin finds them in pass 2. parentSide was taken
            // earlier and is not changed by this.
            cutSide.insert(cutSide.end(), ring.begin(), ring.end());
            cut.indexesCutSide = sorted(cutSide);
            cut.indexesParentSide = parentSide;
            cut.oppositeParentIndexes = MeshCutJobs::GetOppositeIndexes(native, parentSide);
            cut.chunkAverageIndexes = cut.cutIndexesParentSide;
            cut.boneIndex = cut.detachedParent = boneIndexOf(smr, bone);
            cut.activeBones = MeshCutJobs::GetInfluencingBones(mesh, cut.indexesCutSide);
            // For Leg, bone index 5 with three cuts, cut 0 leaves this list alone and cuts 1 and 2
            // set it to {5}.
            if (k > 0) cut.nonActiveBones = {cut.boneIndex};
            // The first cap faces back toward the parent joint and closes the cut-off part; the
            // second faces outwards and closes what stays.
            caps.make(cut.cutIndexesParentSide, -c.normal, cut.sewIndexesParentSide, cut.sewTrianglesParentSide);
            caps.make(cut.cutIndexesParentSide, c.normal, cut.sewIndexesForParent, cut.sewTrianglesForParent);
            stored.cutIndexClasses.push_back(std::move(cut));
        }
        storage.bonesStorageClasses.push_back(std::move(stored));
    }

    // Pass 2: chunks (each cut's slab up to the next cut, or to the joints of the child bones) and the
    // caps toward each child bone at the last cut.
    auto indexOf = [&](const Transform& bone) {
        return static_cast<size_t>(std::find(selected.begin(), selected.end(), &bone) - selected.begin());
    };
    auto storedOf = [&](const Transform& bone) -> BonesStorageClass& { return storage.bonesStorageClasses[indexOf(bone)]; };
    auto bakeBoneOf = [&](const Transform& bone) -> const BakeBone& { return input.bones[indexOf(bone)]; };
    // Needs pass 1 finished for all bones, since a parent reads the first cut of children stored
    // after it. Nothing is added to the bone or cut lists here, which keeps the references stored,
    // cut and joint valid.
    for (size_t i = 0; i < input.bones.size(); ++i) {
        const Transform& bone = *input.bones[i].bone;
        BonesStorageClass& stored = storage.bonesStorageClasses[i];
        const Bones children = firstChildrenOf(bone, selected);
        for (size_t k = 0; k < stored.cutIndexClasses.size(); ++k) {
            CutIndexClass& cut = stored.cutIndexClasses[k];
            Indexes slab = trianglesWithin(triangles, cut.indexesCutSide);
            // Leg's chunk 0 is what lies inside cut 0 but not inside cut 1, chunk 1 likewise
            // against cut 2, and chunk 2 keeps all of cut 2, as no child follows. Spine's last
            // chunk loses what the first cuts of Head and UpperArm take.
            if (k + 1 < stored.cutIndexClasses.size()) {
                slab = removeTriangles(slab, trianglesWithin(triangles, stored.cutIndexClasses[k + 1].indexesCutSide));
            } else {
                for (const Ref<Transform>& child : children) {
                    const CutIndexClass& joint = storedOf(*child).cutIndexClasses.front();
                    slab = removeTriangles(slab, trianglesWithin(triangles, joint.indexesCutSide));
                    CutIndexChildClass childCap;
                    childCap.childBoneName = child->name();
                    childCap.cutIndexes = joint.cutIndexesParentSide;
                    // Out of this part, toward the child.
                    const Vector3 towardChild = bakeBoneOf(*child).cuts.front().normal;
                    // A further cap on the child's first ring, with a sew vertex of its own.
                    caps.make(childCap.cutIndexes, towardChild, childCap.sewIndexes, childCap.sewTriangles);
                    cut.cutIndexChildClasses.push_back(std::move(childCap));
                }
            }
            cut.chunkIndexes = sorted(Indexes(slab.begin(), slab.end()));
            // Ring cuts were given their ring in pass 1; the centre cut has none and takes its
            // chunk's vertices.
            if (cut.chunkAverageIndexes.empty()) cut.chunkAverageIndexes = cut.chunkIndexes;
            stored.chunkClasses.push_back(makeChunk(bone.name(), static_cast<int32_t>(k), slab, mesh));
        }
    }
    native.DisposeRuntimeMeshData();

    // Only now does the mesh get its sew vertices. Tangents are recalculated after that, and the
    // storage snapshot comes last so that it includes both.
    mesh.setVertices(caps.positions);
    mesh.setNormals(caps.normals);
    mesh.setBoneWeights(caps.weights);
    mesh.recalculateTangents();
    storage.meshDataClass.InitializeEditorMeshData(mesh);
    storage.meshDataClass.InitializeRuntimeMeshData(mesh);
    storage.centerBonesStorageClass = storage.bonesStorageClasses.front();
}

// Records follow the order of input.bones, so record i belongs to bonesStorageClasses[i]. Hips
// gets one cutMeshes slot although its cuts list is empty, since it still has one cut index; Leg
// gets three.
std::vector<BonesClass> bakeBoneRecords(const BakeInput& input) {
    const engine::SkinnedMeshRenderer& smr = *input.smr;
    const Bones selected = selectedBones(input);
    std::vector<BonesClass> records;
    for (size_t i = 0; i < input.bones.size(); ++i) {
        const Transform& bone = *input.bones[i].bone;
        BonesClass record;
        record.bone.reset(input.bones[i].bone);
        Transform* parent = BonesUtility::GetFirstParentBone(bone, selected);
        record.firstParent.reset(parent);
        record.parentExists = parent != nullptr;
        record.boneChildrenSel = BonesUtility::GetAllChildBones(bone, selected);
        record.firstChildren = firstChildrenOf(bone, selected);
        record.directBoneChildren = BonesUtility::GetDirectChildBones(bone, smr);
        record.centralBone = BonesUtility::DetermineCentralBone(record);
        record.boneIndexes = {boneIndexOf(smr, bone)};
        // One slot per cut index for the meshes of ragdoll parts cut there.
        record.indexesStorageClass.cutMeshes.resize(i == 0 ? 1 : input.bones[i].cuts.size());
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace testing_support
