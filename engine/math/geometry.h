/*
 * Provides the shapes used for spatial tests. Bounds stores a centre and half sizes and derives
 * its corners on demand, so edits by corner go through setMinMax(). Ray and Plane normalise their
 * vectors on construction, which lets raycast() and the distance methods return real distances;
 * code that writes those fields directly must keep them at unit length.
 */
#pragma once
// Axis-aligned bounds, rays, planes and screen rectangles.

#include <algorithm>
#include <optional>

#include "engine/math/matrix4x4.h"
#include "engine/math/vector.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    Bounds() = default;
    Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    void setSize(Vector3 s) { extents = s * 0.5f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // For one axis from 2 to 6 the extent is 2 and the centre 4. The centre uses the new extents,
    // so the order matters.
    void setMinMax(Vector3 mn, Vector3 mx) { extents = (mx - mn) * 0.5f; center = mn + extents; }
    void encapsulate(Vector3 p) { setMinMax(Vector3::min(min(), p), Vector3::max(max(), p)); }
    void encapsulate(const Bounds& b) { encapsulate(b.min()); encapsulate(b.max()); }
    // Grows the full size by amount, so each face moves out by half of it.
    void expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    bool contains(Vector3 p) const {
        Vector3 a = min(), b = max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    // Boxes that only touch count as intersecting, because the comparisons include equality.
    bool intersects(const Bounds& o) const {
        Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    // Clamps each axis to the box, so a point inside is returned unchanged and sqrDistance() is 0
    // there.
    Vector3 closestPoint(Vector3 p) const { return Vector3::max(min(), Vector3::min(max(), p)); }
    float sqrDistance(Vector3 p) const { return (closestPoint(p) - p).sqrMagnitude(); }
    // The bounds of this box's eight corners after an affine transform.
    Bounds transformed(const Matrix4x4& m) const;
    bool operator==(const Bounds& o) const { return center == o.center && extents == o.extents; }
};

struct Ray {
    Vector3 origin;
    Vector3 direction;  // normalised on construction

    Ray() = default;
    // A direction too short to normalise becomes zero; getPoint() then stays at the origin.
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}
    Vector3 getPoint(float distance) const { return origin + direction * distance; }
};

struct Plane {
    Vector3 normal = Vector3::up();
    float distance = 0;  // signed distance of the origin along the normal: dot(n, p) + distance == 0 on the plane

    Plane() = default;
    // Uses the already normalised member, which works because normal is declared before distance.
    // For up and the point (0, 3, 0) distance is -3.
    Plane(Vector3 inNormal, Vector3 inPoint) : normal(inNormal.normalized()), distance(-Vector3::dot(normal, inPoint)) {}
    // Takes d as it is, so it must be measured against the unit normal.
    Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
    // Swapping two points flips the normal, and with it the side getSide() calls positive.
    static Plane fromPoints(Vector3 a, Vector3 b, Vector3 c) { return Plane(Vector3::cross(b - a, c - a), a); }

    float getDistanceToPoint(Vector3 p) const { return Vector3::dot(normal, p) + distance; }
    bool getSide(Vector3 p) const { return getDistanceToPoint(p) > 0.0f; }
    Vector3 closestPointOnPlane(Vector3 p) const { return p - normal * getDistanceToPoint(p); }
    // Distance along the ray to the plane, or nothing when the ray is parallel or points away.
    std::optional<float> raycast(const Ray& ray) const;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    // The left and low edges are inside and the far edges outside, so a point on a shared edge
    // belongs to one of two adjacent rectangles.
    bool contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
