#pragma once
// The navigation mesh: the walkable surface that navigation agents move on, built with Recast from
// world-space triangles.
//
// It is rebuilt when a scene finishes loading (and on request) from the running scenes' static
// geometry: the colliders of objects marked static (triggers and character controllers excepted) and
// the meshes marked for navigation with a NavMeshSource. One mesh covers all running scenes. Agents
// find their place on a new mesh by themselves and plan their paths again.

#include <vector>

#include "engine/math/vector.h"

namespace engine {

// How the walkable surface is derived from the geometry. Distances in units, angles in degrees.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;   // walls are kept this far away, [Limit: > 0]
    float agentHeight = 2.0f;   // the clearance an agent needs, [Limit: > 0]
    float agentClimb = 0.4f;    // the highest step an agent walks up, [Limit: >= 0]
    float agentSlope = 45.0f;   // the steepest walkable slope, [Limit: 0..90]
    float cellSize = 0.1667f;   // horizontal voxel size: finer is more precise and slower, [Limit: > 0]
    float cellHeight = 0.1f;    // vertical voxel size, [Limit: > 0]
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

namespace NavMesh {
// Rebuilds from the static geometry of the running scenes. False (with a warning) when there is
// nothing walkable; agents then stay where they are.
bool build();
// Builds from world-space triangles, three indices into `vertices` each, replacing the current mesh.
// A triangle faces up when its corners run clockwise seen from above. Bad indices are skipped with a
// warning.
bool buildFromTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices);
void clear();
bool isBuilt();

// Applies to the next build; out-of-range values are clamped with a warning.
void setBuildSettings(const NavMeshBuildSettings& settings);
NavMeshBuildSettings buildSettings();

// The nearest point of the mesh within `maxDistance` of `position`; false when there is none.
bool samplePosition(Vector3 position, Vector3& nearest, float maxDistance);
}  // namespace NavMesh

}  // namespace engine
