#pragma once
// Engine-internal: the Detour navigation mesh of a run and an agent's path. Only navigation sources
// include this.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <memory>
#include <vector>

#include "engine/math/vector.h"
#include "engine/navigation/nav_mesh.h"

namespace engine::detail {

struct NavMeshFree {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct NavQueryFree {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

struct NavWorld {
    std::unique_ptr<dtNavMesh, NavMeshFree> mesh;
    std::unique_ptr<dtNavMeshQuery, NavQueryFree> query;
    dtQueryFilter filter;
    NavMeshBuildSettings settings;
    int version = 0;         // changes with every build and clear; agents re-place themselves
    bool attempted = false;  // a build from the scenes has been tried
    Vector3 boundsMin, boundsMax;

    bool ready() const { return mesh && query; }
    // The polygon nearest to `p` within the box of `halfExtents`, and the nearest point on it; 0 when
    // none.
    dtPolyRef nearest(Vector3 p, Vector3 halfExtents, Vector3& point) const;
    // As nearest, first near `p`, then anywhere on the mesh.
    dtPolyRef snap(Vector3 p, Vector3& point) const;
};

// Replaces the mesh; false (with a warning, and no mesh) when nothing walkable came out.
bool buildNavWorld(NavWorld& world, const std::vector<float>& vertices, const std::vector<int>& triangles);
// World-space triangles of the running scenes' static geometry.
void gatherSceneGeometry(std::vector<float>& vertices, std::vector<int>& triangles);

inline const float* xyz(const Vector3& v) { return &v.x; }
inline Vector3 vec(const float* p) { return {p[0], p[1], p[2]}; }

constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 16;

struct AgentPath {
    dtPathCorridor corridor;
    bool placed = false;
    int version = -1;
    Vector3 position;  // on the mesh
    Vector3 written;   // what the agent last wrote into its object's position
    bool wrote = false;
    bool hasDestination = false;
    Vector3 requested;
    Vector3 destination;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    Vector3 velocity;
    Vector3 desired;
    bool velocityOverride = false;
    float corners[kMaxCorners * 3] = {};
    unsigned char cornerFlags[kMaxCorners] = {};
    dtPolyRef cornerPolys[kMaxCorners] = {};
    int cornerCount = 0;
    float remaining = 0;
};

}  // namespace engine::detail
