/*
 * Decides exactly where points, rays and moving spheres meet a placed box, sphere, capsule or
 * convex hull, and also gives world bounds and triangles. The public functions switch on the shape
 * kind. Spheres and capsules are tested directly in world space, while boxes and hulls are tested
 * in the shape frame and their hits are turned back to world space. A sphere cast is reduced to a
 * ray against the shape grown by the cast radius, so it shares the ray helpers. Those helpers
 * expect a unit direction and an origin outside the shape, so the casts reject an overlapping
 * start first.
 */
#include "engine/physics/detail/shape_geometry.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine::detail {

namespace {

// Slack, in shape-frame units, for testing a point that was projected onto a face. Without it,
// rounding could reject a point on the face's border.
constexpr float kPlaneTolerance = 1e-4f;

// Any value other than 0 and 2 gives the Y axis.
Vector3 axisVector(int axis) { return axis == 0 ? Vector3::right() : (axis == 2 ? Vector3::forward() : Vector3::up()); }

// Smallest t in [0, maxT] where origin + t * dir meets the sphere's surface from outside.
std::optional<float> raySphere(Vector3 origin, Vector3 dir, Vector3 center, float radius, float maxT) {
    // With a unit dir the hit solves t² + 2bt + c = 0, which is why no leading coefficient
    // appears. From 5 units away, aimed at the centre of a sphere of radius 1: b = -5, c = 24,
    // disc = 1, so t = 5 - 1 = 4.
    const Vector3 m = origin - center;
    const float b = Vector3::dot(m, dir);
    const float c = Vector3::dot(m, m) - radius * radius;
    // Outside and heading away: both roots would be negative, so the square root can be skipped.
    if (c > 0.0f && b > 0.0f) return std::nullopt;
    const float disc = b * b - c;
    if (disc < 0.0f) return std::nullopt;
    const float t = -b - std::sqrt(disc);
    if (t < 0.0f || t > maxT) return std::nullopt;  // t < 0: the origin is inside
    return t;
}

Vector3 closestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    // A zero-length segment, such as a capsule with no straight part, would otherwise divide by
    // zero below.
    if (len2 <= 0.0f) return a;
    const float t = mathf::clamp01(Vector3::dot(p - a, ab) / len2);
    return a + ab * t;
}

// A ray against a capsule from segment a-b with the given radius, from outside.
std::optional<float> rayCapsule(Vector3 origin, Vector3 dir, Vector3 a, Vector3 b, float radius, float maxT) {
    // The capsule is the union of a cylinder and two cap spheres. Seen from outside, the first
    // entry into the union is the smallest of the separate entries, so the order of the tests
    // doesn't matter.
    std::optional<float> best;
    auto keep = [&](std::optional<float> t) {
        if (t && (!best || *t < *best)) best = t;
    };
    const Vector3 axis = b - a;
    const float len = axis.magnitude();
    // With no usable axis the cylinder is skipped, and the two sphere tests below cover the whole
    // shape.
    if (len > 1e-7f) {
        const Vector3 n = axis / len;
        const Vector3 m = origin - a;
        // Removing the part along the axis turns the cylinder into a circle in 2D. dPerp is
        // shorter than unit length unless the ray is square to the axis, so qa stays in the
        // formula, and t still measures distance along the full dir.
        const Vector3 dPerp = dir - n * Vector3::dot(dir, n);
        const Vector3 mPerp = m - n * Vector3::dot(m, n);
        const float qa = dPerp.sqrMagnitude();
        const float qb = Vector3::dot(mPerp, dPerp);
        const float qc = mPerp.sqrMagnitude() - radius * radius;
        // A ray parallel to the axis (qa near 0) can't cross the side. An origin within the
        // infinite cylinder (qc <= 0) but outside the capsule lies beyond an end, so it can enter
        // through a cap alone.
        if (qa > 1e-12f && qc > 0.0f) {
            const float disc = qb * qb - qa * qc;
            if (disc >= 0.0f) {
                const float t = (-qb - std::sqrt(disc)) / qa;
                if (t >= 0.0f && t <= maxT) {
                    // The quadratic describes an endless cylinder. A hit past either end of the
                    // segment is dropped here and left to the cap spheres.
                    const float along = Vector3::dot(m + dir * t, n);
                    if (along >= 0.0f && along <= len) keep(t);
                }
            }
        }
    }
    keep(raySphere(origin, dir, a, radius, maxT));
    keep(raySphere(origin, dir, b, radius, maxT));
    return best;
}

// Tests p, in the shape frame, against the planes moved outward by inflate. skipPlane leaves out
// the face that p was projected onto, since p lies on it by construction. A point exactly on a
// plane counts as inside, and so does any point when the hull has no planes.
bool insidePolytope(const HullData& h, Vector3 p, float inflate, int skipPlane = -1) {
    for (size_t i = 0; i < h.planes.size(); ++i) {
        if (static_cast<int>(i) == skipPlane) continue;
        if (Vector3::dot(h.planes[i].normal, p) + h.planes[i].offset > inflate) return false;
    }
    return true;
}

// Entry of a ray into the polytope whose planes are pushed out by `inflate`: the distance and the
// plane entered. Nothing when the ray misses or starts inside.
std::optional<std::pair<float, int>> rayPolytope(const HullData& h, Vector3 o, Vector3 d, float maxT, float inflate) {
    // Clips the ray to the interval [tEnter, tExit] that lies behind the planes seen so far.
    // Starting tExit at maxT makes an entry beyond the cast length fail the same test as a miss.
    float tEnter = 0.0f, tExit = maxT;
    int enterPlane = -1;
    bool outside = false;
    for (size_t i = 0; i < h.planes.size(); ++i) {
        const Vector3 n = h.planes[i].normal;
        const float dist = Vector3::dot(n, o) + h.planes[i].offset - inflate;
        const float denom = Vector3::dot(n, d);
        if (dist > 0.0f) outside = true;
        // Parallel to the plane: the ray stays on one side, so it either misses altogether or is
        // not limited by this plane.
        if (std::fabs(denom) < 1e-12f) {
            if (dist > 0.0f) return std::nullopt;
            continue;
        }
        const float t = -dist / denom;
        // Moving against the normal means entering this half-space, and the latest entry decides
        // which face is hit. A plane 3 units ahead met head-on has dist 3 and denom -1, so t = 3.
        // Planes already passed give a negative t and are ignored.
        if (denom < 0.0f) {
            // While no plane is chosen, an entry at exactly t = 0 is still accepted, so a ray
            // starting on a plane can record it. Later planes must be strictly farther, so on a
            // tie the first one keeps the hit.
            if (t > tEnter || enterPlane < 0) {
                if (t >= tEnter) {
                    tEnter = t;
                    enterPlane = static_cast<int>(i);
                }
            }
        } else {
            tExit = std::min(tExit, t);
        }
        if (tEnter > tExit) return std::nullopt;
    }
    if (!outside || enterPlane < 0) return std::nullopt;
    if (tEnter > maxT) return std::nullopt;
    return std::make_pair(tEnter, enterPlane);
}

// Distance from p, in the shape frame, to the hull, with 0 for a point inside or on the surface.
// The nearest point lies on a face, an edge or a corner, and the smallest candidate wins.
float polytopeDistance(const HullData& h, Vector3 p) {
    bool inside = true;
    float best = mathf::Infinity;
    for (size_t i = 0; i < h.planes.size(); ++i) {
        const float dist = Vector3::dot(h.planes[i].normal, p) + h.planes[i].offset;
        if (dist <= 0.0f) continue;
        inside = false;
        // Drops p onto the plane. The result counts only if it lies within the face, which holds
        // when it is behind all the other planes; otherwise an edge is nearer.
        const Vector3 q = p - h.planes[i].normal * dist;
        if (insidePolytope(h, q, kPlaneTolerance, static_cast<int>(i))) best = std::min(best, dist);
    }
    if (inside) return 0.0f;
    // Clamping to the segment ends covers the corners too, so the vertices need their own pass
    // only when there are no edges.
    for (const auto& [a, b] : h.edges) {
        const Vector3 c = closestOnSegment(p, h.vertices[static_cast<size_t>(a)], h.vertices[static_cast<size_t>(b)]);
        best = std::min(best, (p - c).magnitude());
    }
    if (h.edges.empty())
        for (const Vector3& v : h.vertices) best = std::min(best, (p - v).magnitude());
    return best;
}

// Works in the shape frame. The planes pushed out by r enclose every centre position at which the
// sphere touches the hull, so missing them proves a miss. They are too large beside edges and
// corners, where the true limit is rounded.
std::optional<CastHit> spherecastPolytope(const HullData& h, Vector3 o, float r, Vector3 d, float maxT) {
    if (polytopeDistance(h, o) < r) return std::nullopt;  // overlapping at the start
    auto entry = rayPolytope(h, o, d, maxT, r);
    if (!entry) return std::nullopt;
    const auto [t0, plane] = *entry;
    const Vector3 c0 = o + d * t0;
    const Vector3 n = h.planes[static_cast<size_t>(plane)].normal;
    const Vector3 onFace = c0 - n * r;
    // The contact lies within the entered face, so the flat limit is exact here and the first
    // entry is the hit.
    if (insidePolytope(h, onFace, kPlaneTolerance, plane)) return CastHit{t0, onFace, n};
    // Entered the pushed-out planes next to an edge or corner: the first hit is on a rounded edge.
    std::optional<CastHit> best;
    // Next to an edge the sphere may not touch yet. With half extents 1 and r 0.5, a centre at
    // (1.5, 1.5, 0) is about 0.71 from the edge, more than 0.5. Each edge is therefore tested as a
    // capsule of radius r, whose caps also round the corners, and the nearest hit is kept.
    for (const auto& [ia, ib] : h.edges) {
        const Vector3 a = h.vertices[static_cast<size_t>(ia)], b = h.vertices[static_cast<size_t>(ib)];
        auto t = rayCapsule(o, d, a, b, r, maxT);
        if (!t || (best && *t >= best->distance)) continue;
        const Vector3 c = o + d * *t;
        // The sphere touches the nearest point of the edge, and the normal runs from there to the
        // sphere's centre, so it can lie anywhere between the neighbouring face normals.
        const Vector3 q = closestOnSegment(c, a, b);
        best = CastHit{*t, q, (c - q).normalized()};
    }
    return best;
}

}  // namespace

// ---- descriptions ---------------------------------------------------------------------------------

namespace {
// World scale read back from a turned object differs in its last bits from pose to pose; a shape
// rebuilt for that would end its trigger contacts in every step.
bool sameSize(float a, float b) { return std::fabs(a - b) <= 1e-5f * std::max({1.0f, std::fabs(a), std::fabs(b)}); }
}  // namespace

bool ShapeDesc::sameShape(const ShapeDesc& o) const {
    if (kind != o.kind || upright != o.upright) return false;
    switch (kind) {
        case ShapeKind::Box: return sameSize(halfExtents.x, o.halfExtents.x) && sameSize(halfExtents.y, o.halfExtents.y) &&
                                    sameSize(halfExtents.z, o.halfExtents.z);
        case ShapeKind::Sphere: return sameSize(radius, o.radius);
        case ShapeKind::Capsule:
            return sameSize(radius, o.radius) && sameSize(halfSegment, o.halfSegment) && axis == o.axis;
        // Compares the pointers, not the contents: two hulls built separately from the same points
        // count as different shapes.
        case ShapeKind::Hull: return hull == o.hull;
    }
    return false;
}

// Vertices and triangles must be filled in first. Earlier edges and planes are discarded, so
// calling it again after a change is fine.
void HullData::finish() {
    edges.clear();
    planes.clear();
    std::map<std::pair<int, int>, bool> seen;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int i[3] = {triangles[t], triangles[t + 1], triangles[t + 2]};
        for (int k = 0; k < 3; ++k) {
            // Ordering the two indexes gives an edge the same key from both of its triangles, so
            // it is stored once. Diagonals across flat faces are kept too: a cube of 12 triangles
            // gets 18 edges but 6 planes.
            const int a = std::min(i[k], i[(k + 1) % 3]), b = std::max(i[k], i[(k + 1) % 3]);
            if (seen.emplace(std::make_pair(a, b), true).second) edges.emplace_back(a, b);
        }
        const Vector3 p0 = vertices[static_cast<size_t>(i[0])], p1 = vertices[static_cast<size_t>(i[1])],
                      p2 = vertices[static_cast<size_t>(i[2])];
        const Vector3 n = Vector3::cross(p1 - p0, p2 - p0);
        const float len = n.magnitude();
        // A triangle with almost no area has no reliable normal, so it adds no plane, though its
        // edges are already stored.
        if (len < 1e-12f) continue;
        Plane pl{n / len, 0.0f};
        // Puts p0 on the plane, so that dot(normal, p) + offset is the signed distance, positive
        // outside.
        pl.offset = -Vector3::dot(pl.normal, p0);
        const bool duplicate = std::any_of(planes.begin(), planes.end(), [&](const Plane& q) {
            return Vector3::dot(q.normal, pl.normal) > 1.0f - 1e-5f && std::fabs(q.offset - pl.offset) < 1e-5f;
        });
        if (!duplicate) planes.push_back(pl);
    }
}

float HullData::volume() const {
    // Each term is six times the signed volume of the tetrahedron between the origin and a
    // triangle. Parts outside the hull cancel, so the origin need not be inside. For a box with
    // half extents 1, twelve terms of 4 give 48 / 6 = 8.
    float v = 0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        v += Vector3::dot(vertices[size_t(triangles[i])],
                          Vector3::cross(vertices[size_t(triangles[i + 1])], vertices[size_t(triangles[i + 2])]));
    return std::fabs(v) / 6;
}

HullData boxHull(Vector3 e) {
    // Bits 0, 1 and 2 of a corner's index choose the positive side on x, y and z, so corner 5 is
    // (+x, -y, +z). The edge and face tables below depend on this numbering.
    HullData h;
    for (int i = 0; i < 8; ++i)
        h.vertices.emplace_back((i & 1) ? e.x : -e.x, (i & 2) ? e.y : -e.y, (i & 4) ? e.z : -e.z);
    // Joins corners that differ in one bit, starting from the one where it is clear, so that each
    // edge appears once and no face diagonals are added.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) h.edges.emplace_back(i, i | bit);
    for (int axis = 0; axis < 3; ++axis) {
        Vector3 n = axisVector(axis);
        const float ext = e[axis];
        h.planes.push_back({n, -ext});
        h.planes.push_back({-n, -ext});
    }
    // -x, +x, -y, +y, -z, +z faces, outward winding.
    static const int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& f : faces) {
        for (int k : {f[0], f[1], f[2], f[0], f[2], f[3]}) h.triangles.push_back(k);
    }
    return h;
}

// a is the end on the negative side of the axis and b the positive one. They coincide when
// halfSegment is 0, which the segment helpers accept.
void ShapeGeometry::capsuleSegment(Vector3& a, Vector3& b) const {
    const Vector3 axis = dirToWorld(axisVector(desc.axis)) * desc.halfSegment;
    a = position - axis;
    b = position + axis;
}

// ---- tests --------------------------------------------------------------------------------------

Bounds worldBounds(const ShapeGeometry& g) {
    Bounds out(g.position, Vector3::zero());
    switch (g.desc.kind) {
        case ShapeKind::Sphere: {
            const float r = g.desc.radius;
            out.extents = {r, r, r};
            break;
        }
        case ShapeKind::Capsule: {
            Vector3 a, b;
            g.capsuleSegment(a, b);
            const float r = g.desc.radius;
            out.setMinMax(Vector3::min(a, b) - Vector3(r, r, r), Vector3::max(a, b) + Vector3(r, r, r));
            break;
        }
        case ShapeKind::Box: {
            const Vector3 e = g.desc.halfExtents;
            // The world extent on an axis is the sum of what the three rotated half-edges reach
            // along it. Half extents of 1 turned 45 degrees about z give about 0.71 + 0.71 = 1.41
            // on x and y.
            const Vector3 ax = g.dirToWorld({e.x, 0, 0}), ay = g.dirToWorld({0, e.y, 0}), az = g.dirToWorld({0, 0, e.z});
            out.extents = {std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                           std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
            break;
        }
        case ShapeKind::Hull: {
            // A hull without data keeps the zero-size bounds at the shape's position.
            if (!g.desc.hull || g.desc.hull->vertices.empty()) break;
            bool first = true;
            for (const Vector3& v : g.desc.hull->vertices) {
                const Vector3 w = g.toWorld(v);
                // The first vertex replaces the initial bounds, because the shape's origin need
                // not lie within the hull.
                if (first) out = Bounds(w, Vector3::zero());
                else out.encapsulate(w);
                first = false;
            }
            break;
        }
    }
    return out;
}

float distanceToPoint(const ShapeGeometry& g, Vector3 p) {
    switch (g.desc.kind) {
        case ShapeKind::Sphere: return std::max(0.0f, (p - g.position).magnitude() - g.desc.radius);
        case ShapeKind::Capsule: {
            Vector3 a, b;
            g.capsuleSegment(a, b);
            return std::max(0.0f, (p - closestOnSegment(p, a, b)).magnitude() - g.desc.radius);
        }
        case ShapeKind::Box: {
            const Vector3 l = g.toLocal(p), e = g.desc.halfExtents;
            // Per axis, how far the point lies beyond the box, or 0 between its faces. With half
            // extents 1, the local point (4, 5, 0) gives (3, 4, 0) and so a distance of 5.
            const Vector3 q{std::max(std::fabs(l.x) - e.x, 0.0f), std::max(std::fabs(l.y) - e.y, 0.0f),
                            std::max(std::fabs(l.z) - e.z, 0.0f)};
            return q.magnitude();
        }
        case ShapeKind::Hull: return g.desc.hull ? polytopeDistance(*g.desc.hull, g.toLocal(p)) : mathf::Infinity;
    }
    return mathf::Infinity;
}

// A point exactly on the surface is outside a sphere, capsule or box, but inside a hull, whose
// plane test includes the boundary. raycast uses this to decide whether a ray starts inside.
bool containsPoint(const ShapeGeometry& g, Vector3 p) {
    switch (g.desc.kind) {
        case ShapeKind::Sphere: return (p - g.position).sqrMagnitude() < g.desc.radius * g.desc.radius;
        case ShapeKind::Capsule: {
            Vector3 a, b;
            g.capsuleSegment(a, b);
            return (p - closestOnSegment(p, a, b)).sqrMagnitude() < g.desc.radius * g.desc.radius;
        }
        case ShapeKind::Box: {
            const Vector3 l = g.toLocal(p), e = g.desc.halfExtents;
            return std::fabs(l.x) < e.x && std::fabs(l.y) < e.y && std::fabs(l.z) < e.z;
        }
        case ShapeKind::Hull: return g.desc.hull && insidePolytope(*g.desc.hull, g.toLocal(p), 0.0f);
    }
    return false;
}

std::optional<CastHit> raycast(const ShapeGeometry& g, Vector3 origin, Vector3 dir, float maxT) {
    // Needed above all for capsules: an origin in the middle of a long one lies outside both cap
    // spheres, so rayCapsule would report a cap surface buried inside the shape.
    if (containsPoint(g, origin)) return std::nullopt;
    switch (g.desc.kind) {
        case ShapeKind::Sphere: {
            auto t = raySphere(origin, dir, g.position, g.desc.radius, maxT);
            if (!t) return std::nullopt;
            const Vector3 p = origin + dir * *t;
            return CastHit{*t, p, (p - g.position).normalized()};
        }
        case ShapeKind::Capsule: {
            Vector3 a, b;
            g.capsuleSegment(a, b);
            auto t = rayCapsule(origin, dir, a, b, g.desc.radius, maxT);
            if (!t) return std::nullopt;
            const Vector3 p = origin + dir * *t;
            return CastHit{*t, p, (p - closestOnSegment(p, a, b)).normalized()};
        }
        case ShapeKind::Box: {
            // Slabs in the box's frame.
            const Vector3 o = g.toLocal(origin), d = Quaternion::inverse(g.rotation) * dir, e = g.desc.halfExtents;
            float tMin = 0.0f, tMax = maxT;
            int hitAxis = -1;
            float hitSign = 0.0f;
            for (int i = 0; i < 3; ++i) {
                if (std::fabs(d[i]) < 1e-12f) {
                    if (o[i] < -e[i] || o[i] > e[i]) return std::nullopt;
                    continue;
                }
                const float inv = 1.0f / d[i];
                float t1 = (-e[i] - o[i]) * inv, t2 = (e[i] - o[i]) * inv;
                // The ray enters by the negative face unless the swap below shows that it comes
                // from the positive side. From x = 5 towards -x with half extent 1, t1 = 6 and t2
                // = 4 are swapped, giving entry at 4 and a normal of +x.
                float sign = -1.0f;
                if (t1 > t2) {
                    std::swap(t1, t2);
                    sign = 1.0f;
                }
                // As in rayPolytope, a first entry at exactly 0 is accepted, so a ray starting on
                // a face and heading inward hits at distance 0.
                if (t1 > tMin || hitAxis < 0) {
                    if (t1 >= tMin) {
                        tMin = t1;
                        hitAxis = i;
                        hitSign = sign;
                    }
                }
                tMax = std::min(tMax, t2);
                if (tMin > tMax) return std::nullopt;
            }
            // No axis was recorded when every entry lies behind the origin.
            if (hitAxis < 0 || tMin > maxT) return std::nullopt;
            Vector3 n;
            n[hitAxis] = hitSign;
            return CastHit{tMin, origin + dir * tMin, g.dirToWorld(n)};
        }
        case ShapeKind::Hull: {
            if (!g.desc.hull) return std::nullopt;
            const Vector3 o = g.toLocal(origin), d = Quaternion::inverse(g.rotation) * dir;
            auto entry = rayPolytope(*g.desc.hull, o, d, maxT, 0.0f);
            if (!entry) return std::nullopt;
            return CastHit{entry->first, origin + dir * entry->first,
                           g.dirToWorld(g.desc.hull->planes[static_cast<size_t>(entry->second)].normal)};
        }
    }
    return std::nullopt;
}

std::optional<CastHit> spherecast(const ShapeGeometry& g, Vector3 origin, float r, Vector3 dir, float maxT) {
    // Touching exactly at the start is not an overlap, so such a cast goes on to the tests below.
    if (distanceToPoint(g, origin) < r) return std::nullopt;
    switch (g.desc.kind) {
        case ShapeKind::Sphere: {
            // The sphere's centre travels as a ray against the shape grown by r. Radius 1 and r
            // 0.5 from 5 units away stop the centre after 3.5, and stepping back by r along the
            // normal gives the contact point on the original surface.
            auto t = raySphere(origin, dir, g.position, g.desc.radius + r, maxT);
            if (!t) return std::nullopt;
            const Vector3 c = origin + dir * *t, n = (c - g.position).normalized();
            return CastHit{*t, c - n * r, n};
        }
        case ShapeKind::Capsule: {
            Vector3 a, b;
            g.capsuleSegment(a, b);
            auto t = rayCapsule(origin, dir, a, b, g.desc.radius + r, maxT);
            if (!t) return std::nullopt;
            const Vector3 c = origin + dir * *t, n = (c - closestOnSegment(c, a, b)).normalized();
            return CastHit{*t, c - n * r, n};
        }
        case ShapeKind::Box:
        case ShapeKind::Hull: {
            // Holds the temporary hull for a box. It must outlive h, which points to it until the
            // function returns.
            HullData box;
            const HullData* h = g.desc.hull.get();
            if (g.desc.kind == ShapeKind::Box) {
                box = boxHull(g.desc.halfExtents);
                h = &box;
            }
            if (!h) return std::nullopt;
            const Vector3 o = g.toLocal(origin), d = Quaternion::inverse(g.rotation) * dir;
            auto hit = spherecastPolytope(*h, o, r, d, maxT);
            if (!hit) return std::nullopt;
            return CastHit{hit->distance, g.toWorld(hit->point), g.dirToWorld(hit->normal)};
        }
    }
    return std::nullopt;
}

// ---- surface ------------------------------------------------------------------------------------

namespace {
// A capsule (or sphere when halfSegment is 0) as rings of latitude around `axis`.
void appendRoundShape(const ShapeGeometry& g, std::vector<Vector3>& verts, std::vector<int>& idx) {
    // Ten rings of 12 vertices give 120 vertices and 216 triangles per shape. Each pole is a ring
    // of practically no radius, so half the triangles next to it have no area.
    constexpr int kSegments = 12, kRings = 4;  // rings per hemisphere
    const int axis = g.desc.kind == ShapeKind::Capsule ? g.desc.axis : 1;
    // The cyclic order of the axes keeps the winding outward whichever axis is up.
    const Vector3 up = axisVector(axis), side1 = axisVector((axis + 1) % 3), side2 = axisVector((axis + 2) % 3);
    const float r = g.desc.radius, h = g.desc.kind == ShapeKind::Capsule ? g.desc.halfSegment : 0.0f;
    // Indexes are offset by what the buffer already holds, so several shapes can share one pair of
    // buffers.
    const int base = static_cast<int>(verts.size());
    // Rings from the bottom pole to the top pole; the equator ring is doubled at ±h for capsules.
    std::vector<std::pair<float, float>> rings;  // (height, ring radius)
    for (int i = 0; i <= kRings; ++i) {
        const float a = -mathf::PI / 2 + (mathf::PI / 2) * static_cast<float>(i) / kRings;
        rings.emplace_back(-h + r * std::sin(a), r * std::cos(a));
    }
    for (int i = 0; i <= kRings; ++i) {
        const float a = (mathf::PI / 2) * static_cast<float>(i) / kRings;
        rings.emplace_back(h + r * std::sin(a), r * std::cos(a));
    }
    for (const auto& [y, rr] : rings)
        for (int s = 0; s < kSegments; ++s) {
            const float a = 2 * mathf::PI * static_cast<float>(s) / kSegments;
            verts.push_back(g.toWorld(up * y + side1 * (rr * std::cos(a)) + side2 * (rr * std::sin(a))));
        }
    const int ringCount = static_cast<int>(rings.size());
    for (int ring = 0; ring + 1 < ringCount; ++ring)
        for (int s = 0; s < kSegments; ++s) {
            // The modulo closes the ring: after segment 11, b is segment 0 again. c and d are the
            // same two corners on the next ring up.
            const int a = base + ring * kSegments + s, b = base + ring * kSegments + (s + 1) % kSegments;
            const int c = a + kSegments, d = b + kSegments;
            for (int k : {a, b, c, b, d, c}) idx.push_back(k);
        }
}
}  // namespace

void appendTriangles(const ShapeGeometry& g, std::vector<Vector3>& verts, std::vector<int>& idx) {
    switch (g.desc.kind) {
        case ShapeKind::Sphere:
        case ShapeKind::Capsule: appendRoundShape(g, verts, idx); return;
        case ShapeKind::Box:
        case ShapeKind::Hull: {
            HullData box;
            const HullData* h = g.desc.hull.get();
            if (g.desc.kind == ShapeKind::Box) {
                box = boxHull(g.desc.halfExtents);
                h = &box;
            }
            // A hull shape without data adds nothing to the buffers.
            if (!h) return;
            const int base = static_cast<int>(verts.size());
            for (const Vector3& v : h->vertices) verts.push_back(g.toWorld(v));
            for (int i : h->triangles) idx.push_back(base + i);
            return;
        }
    }
}

}  // namespace engine::detail
