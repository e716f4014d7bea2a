/*
 * Poses a mesh by its bones on the CPU, for baking into a caller's mesh, for drawing, and for
 * bounds that follow the pose. These paths share skin(), which first builds one matrix per bind
 * pose and then blends up to four of them per vertex. Its result is in the renderer's full local
 * space, so bakeMesh removes the object's scale unless told to keep it, and meshForDrawing pairs
 * the result with the local-to-world matrix. Mesh pointers and versions are remembered between
 * calls so that unchanged data is not copied again.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// The upper three rows of a matrix, enough for affine skinning.
struct Affine {
    float m[12];  // row-major: row r, column c at r * 4 + c

    static Affine identity() { return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}}; }
    static Affine of(const Matrix4x4& x) {
        Affine a;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) a.m[r * 4 + c] = x(r, c);
        return a;
    }
    bool finite() const {
        for (float f : m)
            if (!std::isfinite(f)) return false;
        return true;
    }
    void addScaled(const Affine& o, float w) {
        for (int i = 0; i < 12; ++i) m[i] += o.m[i] * w;
    }
    Vector3 point(Vector3 p) const {
        return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
    }
    // Leaves out the fourth column, so a bone's translation moves points but does not bend normals
    // or tangents.
    Vector3 vector(Vector3 v) const {
        return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[4] * v.x + m[5] * v.y + m[6] * v.z, m[8] * v.x + m[9] * v.y + m[10] * v.z};
    }
};

// Vector3::normalized, inline: the zero vector for a length of at most 1e-5.
Vector3 unit(Vector3 v) {
    const float len2 = v.x * v.x + v.y * v.y + v.z * v.z;
    // Written as a negated comparison so that a NaN length also ends in the zero vector.
    if (!(len2 > 1e-10f)) return Vector3::zero();
    return v * (1.0f / std::sqrt(len2));
}
}  // namespace

// Resizes the outputs to the mesh's own streams, so normals and tangents come back empty when the
// mesh has none. Returns false, with the outputs untouched, when there is no shared mesh.
bool SkinnedMeshRenderer::skin(std::vector<Vector3>& positions, std::vector<Vector3>& normals,
                               std::vector<Vector4>& tangents, bool reportMissingBones) const {
    const Mesh* mesh = sharedMesh.get();
    if (!mesh) return false;
    const auto& bind = mesh->bindposes();
    const auto& weights = mesh->boneWeights();
    const Matrix4x4 worldToLocal = transform().worldToLocalMatrix();

    // Starting from identity means that a slot skipped below leaves its vertices at the bind pose.
    std::vector<Affine> palette(bind.size(), Affine::identity());
    bool nonFinite = false;
    for (size_t i = 0; i < bind.size() && i < bones.size(); ++i) {
        const Transform* bone = bones[i].get();
        if (!bone) continue;  // destroyed or unset: the bind pose
        // Read from right to left: the bind pose takes a mesh vertex into the bone's space, the
        // bone takes it to the world, and worldToLocal brings it back to this renderer.
        const Affine a = Affine::of(worldToLocal * bone->localToWorldMatrix() * bind[i]);
        // One NaN or infinity here would spread to each vertex the bone influences, so the slot
        // keeps its identity instead.
        if (a.finite()) palette[i] = a;
        else nonFinite = true;
    }
    if (nonFinite && reportMissingBones)
        Log::warning("SkinnedMeshRenderer on '" + gameObject().name() +
                     "': a bone's matrix is not finite; its vertices stay at the bind pose");

    // An index is usable only when both lists have it: with 5 bind poses and 3 bones, indexes 0 to
    // 2 are accepted.
    const size_t available = std::min(bind.size(), bones.size());
    int missing = -1;
    auto matrixOf = [&](int index) -> const Affine* {
        if (index >= 0 && static_cast<size_t>(index) < available) return &palette[static_cast<size_t>(index)];
        // Remembers the last bad index, so the loop over the vertices ends in one message rather
        // than one per influence.
        missing = index;
        return nullptr;
    };

    const auto& src = mesh->vertices();
    const auto& srcN = mesh->normals();
    const auto& srcT = mesh->tangents();
    positions.resize(src.size());
    normals.resize(srcN.size());
    tangents.resize(srcT.size());
    static const Affine kIdentity = Affine::identity();
    for (size_t v = 0; v < src.size(); ++v) {
        Affine m = kIdentity;
        if (!weights.empty()) {
            const BoneWeight& w = weights[v];
            const float sum = w.weight0 + w.weight1 + w.weight2 + w.weight3;
            if (sum > 0.0f) {
                // The sum must start from zero; starting from identity would add the unposed
                // vertex on top of the weighted bones.
                m = Affine{};
                const int idx[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
                const float wt[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
                for (int k = 0; k < 4; ++k) {
                    if (wt[k] <= 0.0f) continue;
                    const Affine* bone = matrixOf(idx[k]);
                    // Dividing by the sum makes unnormalised weights work: 0.5 and 0.25 sum to
                    // 0.75 and count as 2/3 and 1/3. A missing bone adds identity with its share,
                    // so the total stays 1 and the vertex is not pulled towards the origin.
                    m.addScaled(bone ? *bone : kIdentity, wt[k] / sum);
                }
            }
        }
        positions[v] = m.point(src[v]);
        if (!srcN.empty()) normals[v] = unit(m.vector(srcN[v]));
        if (!srcT.empty()) tangents[v] = Vector4(unit(m.vector(Vector3(srcT[v]))), srcT[v].w);
    }
    if (missing >= 0 && reportMissingBones)
        Log::error("SkinnedMeshRenderer on '" + gameObject().name() + "': bone weights of mesh '" + mesh->name() +
                   "' name bone " + std::to_string(missing) + ", but the renderer has " + std::to_string(bones.size()) +
                   " bones and the mesh " + std::to_string(bind.size()) +
                   " bind poses; those influences stay at the bind pose");
    return true;
}

void SkinnedMeshRenderer::bakeMesh(Mesh& out, bool useScale) {
    const Mesh* mesh = sharedMesh.get();
    if (!mesh) {
        Log::warning("SkinnedMeshRenderer on '" + gameObject().name() + "' has no mesh to bake; the result is empty");
        out.clear(false);
        return;
    }
    std::vector<Vector3> positions, normals;
    std::vector<Vector4> tangents;
    skin(positions, normals, tangents, true);
    if (!useScale && !(transform().lossyScale() == Vector3::one())) {
        // From the full local space to one without the object's scale.
        const Vector3 s = transform().lossyScale();
        // A zero scale on an axis has no inverse. Positions are still flattened, but normals and
        // tangents then keep their directions.
        const bool invertible = s.x != 0 && s.y != 0 && s.z != 0;
        for (Vector3& p : positions) p = Vector3::scale(p, s);
        if (invertible) {
            const Vector3 inv(1 / s.x, 1 / s.y, 1 / s.z);
            // Normals scale by the inverse and tangents by the scale itself, which keeps them
            // perpendicular. With scale (2, 1, 1), normal (1, 1, 0) becomes (0.5, 1, 0) and
            // tangent (1, -1, 0) becomes (2, -1, 0), before normalising; their dot product is
            // still 0.
            for (Vector3& n : normals) n = Vector3::scale(n, inv).normalized();
            for (Vector4& t : tangents) t = Vector4(Vector3::scale(Vector3(t), s).normalized(), t.w);
        }
    }
    // Baking again into an untouched result of the last bake only needs the posed streams.
    const bool reuse = bakedInto_.get() == &out && out.version() == bakedVersion_ && bakedFrom_.get() == mesh &&
                       mesh->version() == bakedFromVersion_;
    if (!reuse && &out != mesh) {
        out.copyFrom(*mesh);
        out.setBoneWeights({});
        out.setBindposes({});
        out.clearBlendShapes();
    }
    out.setVertices(positions);
    out.setNormals(normals);
    out.setTangents(tangents);
    bakedInto_ = out;
    // Read after the setters above, so that the bake's own writes do not look like an outside edit
    // next time.
    bakedVersion_ = out.version();
    bakedFrom_ = sharedMesh;
    bakedFromVersion_ = mesh->version();
}

Bounds SkinnedMeshRenderer::localBounds() const {
    const Mesh* mesh = sharedMesh.get();
    if (!mesh) return Bounds();
    if (!updateWhenOffscreen) return mesh->bounds();
    std::vector<Vector3> positions, normals;
    std::vector<Vector4> tangents;
    // Asks for no reports, so that querying the bounds does not fill the log. The whole mesh is
    // skinned on each such call.
    skin(positions, normals, tangents, false);
    if (positions.empty()) return Bounds();
    // Starts at a real vertex, because a box grown from the origin would contain the origin even
    // when the mesh lies far from it.
    Bounds b(positions.front(), Vector3::zero());
    for (const Vector3& p : positions) b.encapsulate(p);
    return b;
}

// The returned mesh belongs to this renderer, and the next call overwrites its pose.
const Mesh* SkinnedMeshRenderer::meshForDrawing(Matrix4x4& objectToWorld) {
    const Mesh* mesh = sharedMesh.get();
    if (!mesh) return nullptr;
    if (!drawMesh_) {
        drawMesh_ = std::make_unique<Mesh>();
        drawMesh_->setName(mesh->name() + " (Skinned)");
    }
    // The full copy is made only when another mesh is assigned or its version changes; otherwise
    // just the posed streams are replaced.
    if (drawMeshOf_ != mesh || drawMeshSource_ != mesh->version()) {
        drawMesh_->copyFrom(*mesh);
        drawMeshOf_ = mesh;
        drawMeshSource_ = mesh->version();
    }
    std::vector<Vector3> positions, normals;
    std::vector<Vector4> tangents;
    skin(positions, normals, tangents, !reportedMissingBones_);
    reportedMissingBones_ = true;
    drawMesh_->setVertices(positions);
    drawMesh_->setNormals(normals);
    drawMesh_->setTangents(tangents);
    // The posed vertices are relative to the renderer with its scale still to be applied, so the
    // full matrix is the right partner for them.
    objectToWorld = transform().localToWorldMatrix();
    return drawMesh_.get();
}

}  // namespace engine
