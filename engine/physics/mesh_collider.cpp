/*
 * Turns a mesh's vertices into a convex hull and caches it. describe() reuses the hull while mesh,
 * version and scale match; otherwise it scales the points, rejects clouds without volume, runs
 * Bullet's hull builder and winds the triangles outward. shapeSourceChanged() compares against the
 * same cached mesh and version, so a mesh counts as changed until describe() has tried to build
 * from it.
 */
#include "engine/physics/mesh_collider.h"

#include <LinearMath/btConvexHull.h>

#include "engine/core/game_object.h"
#include "engine/mesh/mesh_filter.h"

namespace engine {

void MeshCollider::setSharedMesh(Ref<Mesh> mesh) {
    sharedMesh_ = std::move(mesh);
    shapeChanged();
}

void MeshCollider::setConvex(bool convex) {
    if (convex_ == convex) return;
    convex_ = convex;
    shapeChanged();
}

void MeshCollider::visitFields(FieldVisitor& v) {
    Super::visitFields(v);
    v.field("sharedMesh", typeOf<Ref<Mesh>>(), &sharedMesh_);
    v.field("convex", typeOf<bool>(), &convex_);
}

void MeshCollider::engineAwake() {
    // With fromData_ set even a null mesh is kept; otherwise a mesh set earlier wins over the
    // filter's.
    if (fromData_ || sharedMesh_) return;
    if (Ref<MeshFilter> filter = getComponent<MeshFilter>()) sharedMesh_ = filter->sharedMesh;
}

namespace {
// Whether the points span a volume: the farthest point from the plane through three spread-out
// points must stand off it by more than a small share of the cloud's size.
bool spansVolume(const btAlignedObjectArray<btVector3>& p) {
    const int n = p.size();
    auto farthest = [&](auto distance) {
        int best = 0;
        // Starting below zero lets a distance of 0 win, so identical points still give a valid
        // index.
        btScalar d = -1;
        for (int i = 0; i < n; ++i)
            if (distance(p[i]) > d) {
                d = distance(p[i]);
                best = i;
            }
        return std::make_pair(best, d);
    };
    // Needs at least one point; describe() turns away empty meshes before this runs.
    const btVector3 a = p[0];
    const auto [ib, dab] = farthest([&](const btVector3& v) { return (v - a).length(); });
    if (dab <= btScalar(1e-6)) return false;
    const btVector3 b = p[ib], ab = (b - a).normalized();
    const auto [ic, dline] = farthest([&](const btVector3& v) { return ((v - a) - ab * (v - a).dot(ab)).length(); });
    // Tolerances grow with the reach from the first point: with dab = 10, the third point must be
    // more than 0.001 off the line, and some point more than 0.001 off the plane.
    if (dline <= btScalar(1e-4) * dab) return false;
    // The line test above keeps this cross product from being zero, which could not be normalized.
    const btVector3 normal = ab.cross(p[ic] - a).normalized();
    const auto [id, dplane] = farthest([&](const btVector3& v) { return btFabs((v - a).dot(normal)); });
    (void)id;
    return dplane > btScalar(1e-4) * dab;
}

// Bullet's hull of the scaled points, as outward-wound triangles; null when the points span no volume.
std::shared_ptr<detail::HullData> buildHull(const std::vector<Vector3>& points, Vector3 scale) {
    btAlignedObjectArray<btVector3> in;
    in.reserve(static_cast<int>(points.size()));
    for (const Vector3& p : points) in.push_back(btVector3(p.x * scale.x, p.y * scale.y, p.z * scale.z));
    if (!spansVolume(in)) return nullptr;  // Bullet would pad a flat cloud into a box
    // The stride is a whole btVector3, which carries a fourth component after x, y and z.
    HullDesc desc(QF_TRIANGLES, static_cast<unsigned>(in.size()), &in[0], sizeof(btVector3));
    desc.mMaxVertices = MeshCollider::kVertexLimit;
    HullLibrary library;
    HullResult result;
    if (library.CreateConvexHull(desc, result) != QE_OK || result.mNumFaces < 4) {
        library.ReleaseResult(result);
        return nullptr;
    }
    auto hull = std::make_shared<detail::HullData>();
    Vector3 centroid;
    for (unsigned i = 0; i < result.mNumOutputVertices; ++i) {
        const btVector3& v = result.m_OutputVertices[static_cast<int>(i)];
        hull->vertices.emplace_back(v.x(), v.y(), v.z());
        centroid += hull->vertices.back();
    }
    centroid /= static_cast<float>(hull->vertices.size());
    for (unsigned f = 0; f < result.mNumFaces; ++f) {
        int t[3];
        for (int k = 0; k < 3; ++k) t[k] = static_cast<int>(result.m_Indices[static_cast<int>(f * 3 + unsigned(k))]);
        const Vector3 a = hull->vertices[size_t(t[0])], b = hull->vertices[size_t(t[1])], c = hull->vertices[size_t(t[2])];
        // A normal facing the centroid gives a negative dot product, and swapping two indices
        // reverses the winding. With the centroid at the origin, a = (0, 0, 1) and a normal of (0,
        // 0, -2) give -2, so that triangle is flipped.
        if (Vector3::dot(Vector3::cross(b - a, c - a), a - centroid) < 0) std::swap(t[1], t[2]);
        hull->triangles.insert(hull->triangles.end(), t, t + 3);
    }
    library.ReleaseResult(result);
    hull->finish();
    if (hull->planes.size() < 4) return nullptr;
    return hull;
}
}  // namespace

bool MeshCollider::shapeSourceChanged() const {
    const Mesh* mesh = sharedMesh_.get();
    return mesh != hullMesh_ || (mesh && mesh->version() != hullVersion_);
}

bool MeshCollider::describe(Vector3 scale, detail::ShapeDesc& out, std::string& problem) const {
    if (!convex_) {
        problem = "only convex mesh colliders are built";
        return false;
    }
    const Mesh* mesh = sharedMesh_.get();
    if (!mesh || mesh->vertexCount() == 0) {
        problem = "the mesh has no vertices";
        return false;
    }
    // Scale is part of the key because it is baked into the hull's points. A failed build leaves
    // its reason in hullProblem_, so the same unusable mesh is not built again on each call.
    if (mesh != hullMesh_ || mesh->version() != hullVersion_ || !(scale == hullScale_) ||
        (!hull_ && hullProblem_.empty())) {
        hullMesh_ = mesh;
        hullVersion_ = mesh->version();
        hullScale_ = scale;
        hull_ = buildHull(mesh->vertices(), scale);
        hullProblem_ = hull_ ? "" : "the mesh's vertices span no volume";
    }
    if (!hull_) {
        problem = hullProblem_;
        return false;
    }
    out.kind = detail::ShapeKind::Hull;
    // A rebuild assigns a new hull to hull_ and does not alter the one handed out here.
    out.hull = hull_;
    return true;
}

}  // namespace engine
