#pragma once
// Collider shapes in world space and the exact geometric tests that the queries run on them.
//
// The broad phase (Bullet's bounding-volume tree) finds candidates; these functions decide hits, so
// ray and sphere casts report points and distances to float precision instead of to the tolerance of
// an iterative convex cast. A box is treated as a convex polytope like a hull: its planes and edges.

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine::detail {

enum class ShapeKind { Box, Sphere, Capsule, Hull };

inline Vector3 absolute(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// A convex polytope in its shape frame: vertices, edges (index pairs) and outward face planes
// (dot(normal, p) + offset <= 0 inside).
struct HullData {
    struct Plane {
        Vector3 normal;
        float offset = 0;
    };
    std::vector<Vector3> vertices;
    std::vector<std::pair<int, int>> edges;
    std::vector<Plane> planes;
    std::vector<int> triangles;  // surface triangles (vertex indexes), outward winding

    // Builds edges and planes from the vertices and triangles (coplanar triangles share a plane).
    void finish();
    // Enclosed volume (the triangles must be closed and outward wound).
    float volume() const;
};

// A collider's shape in the object's frame, scale applied, as its component describes it.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    Vector3 center;             // offset of the shape from the object's position, in the object's axes
    Vector3 halfExtents;        // box
    float radius = 0;           // sphere, capsule
    float halfSegment = 0;      // capsule: half the distance between the cap centres
    int axis = 1;               // capsule: 0 X, 1 Y, 2 Z of the shape frame
    bool upright = false;       // the shape frame stays world-aligned (character controllers)
    std::shared_ptr<const HullData> hull;  // hull, in the shape frame

    bool sameShape(const ShapeDesc& o) const;  // equal dimensions up to rounding (the centre may differ)
};

// A shape placed in the world.
struct ShapeGeometry {
    ShapeDesc desc;
    Vector3 position;     // world position of the shape frame's origin
    Quaternion rotation;  // world rotation of the shape frame

    Vector3 toLocal(Vector3 world) const { return Quaternion::inverse(rotation) * (world - position); }
    Vector3 toWorld(Vector3 local) const { return position + rotation * local; }
    Vector3 dirToWorld(Vector3 local) const { return rotation * local; }
    // Capsule: the two cap centres in world space.
    void capsuleSegment(Vector3& a, Vector3& b) const;
};

struct CastHit {
    float distance = 0;  // along the cast direction, from the origin
    Vector3 point;       // on the shape's surface
    Vector3 normal;      // surface normal at the point, unit length
};

Bounds worldBounds(const ShapeGeometry& g);
// Signed: negative inside (depth of the deepest point is not computed; any inside point gives -0 or less).
float distanceToPoint(const ShapeGeometry& g, Vector3 p);
bool containsPoint(const ShapeGeometry& g, Vector3 p);

// `direction` is unit length and maxDistance finite and positive. A ray that starts inside the shape
// does not hit it; a sphere that overlaps the shape at its start does not hit it.
std::optional<CastHit> raycast(const ShapeGeometry& g, Vector3 origin, Vector3 direction, float maxDistance);
std::optional<CastHit> spherecast(const ShapeGeometry& g, Vector3 origin, float radius, Vector3 direction,
                                  float maxDistance);

// The surface as world-space triangles (spheres and capsules tessellated coarsely).
void appendTriangles(const ShapeGeometry& g, std::vector<Vector3>& vertices, std::vector<int>& indices);

// The eight corners, twelve edges and six faces of a box with the given half extents.
HullData boxHull(Vector3 halfExtents);

}  // namespace engine::detail
