// Building the navigation mesh: Recast's single-mesh pipeline (rasterise the triangles into voxels,
// keep the spans an agent fits on, erode by the agent radius, partition into regions, trace contours,
// make convex polygons with a height detail mesh), then one Detour tile over the whole level.

#include "engine/navigation/nav_mesh.h"

#include <Recast.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/navigation/detail/nav_world.h"
#include "engine/navigation/navigation_system.h"

#include <DetourNavMeshBuilder.h>

namespace engine {

namespace detail {

namespace {
// Recast reports its problems through its context; they reach the engine's log.
class BuildContext final : public rcContext {
public:
    // Passing true switches the context's logging on; with it off, Recast's messages would not get
    // as far as doLog.
    BuildContext() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // Progress messages are dropped. The length is raised to at least 0 before the cast,
        // because a negative int would become a huge size_t.
        if (category == RC_LOG_ERROR || category == RC_LOG_WARNING)
            Log::warning("Navigation mesh: " + std::string(msg, static_cast<size_t>(std::max(len, 0))));
    }
};

// Recast's objects come from its own allocators and have to go back through the matching free
// function. With these deleters in unique_ptr, every early return in buildNavWorld releases what
// was made so far.
struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Set on the walkable polygons and required by the query filter. A polygon whose flags stay 0
// fails the filter, so queries pass over it.
constexpr unsigned short kWalkableFlag = 1;
// Counts the columns of the voxel grid, 16,777,216 in all. At the default cell size of 0.1667 a
// square level can be about 682 units along each side.
constexpr long long kMaxCells = 4096LL * 4096LL;  // a larger level needs a coarser cell size

// Returns false so that a failing step of the build can log and leave in one statement.
bool fail(const std::string& why) {
    Log::warning("Navigation mesh: " + why + "; agents have no mesh to walk on");
    return false;
}
}  // namespace

// Leaves `point` untouched when it returns 0. The polygon reference is tested besides the status,
// because Detour reports success with a zero reference when the box holds no polygon that passes
// the filter.
dtPolyRef NavWorld::nearest(Vector3 p, Vector3 halfExtents, Vector3& point) const {
    if (!ready() || !p.isFinite()) return 0;
    dtPolyRef ref = 0;
    float out[3];
    if (dtStatusFailed(query->findNearestPoly(xyz(p), xyz(halfExtents), &filter, &ref, out)) || !ref) return 0;
    point = vec(out);
    return ref;
}

dtPolyRef NavWorld::snap(Vector3 p, Vector3& point) const {
    const float r = settings.agentRadius;
    // The small box is tried first because it is the cheap search. With the default settings it
    // reaches 2 units each way (4 * 0.5 sideways, 2.0 up and down).
    if (dtPolyRef ref = nearest(p, {4 * r, settings.agentHeight, 4 * r}, point)) return ref;
    // A box around the point that holds the whole mesh finds the nearest polygon anywhere.
    const Vector3 centre = (boundsMin + boundsMax) * 0.5f, half = (boundsMax - boundsMin) * 0.5f;
    // Half the mesh's size plus the offset from its centre reaches the far side on each axis. For
    // bounds 0..10 and p at 25: half 5, offset 20, extent 26, so the box spans -1..51. The extra 1
    // gives a perfectly flat mesh some depth.
    const Vector3 d = p - centre;
    const Vector3 extents{half.x + std::fabs(d.x) + 1, half.y + std::fabs(d.y) + 1, half.z + std::fabs(d.z) + 1};
    return nearest(p, extents, point);
}

// The old mesh goes first and the new one is stored only at the end, so a failure at any step
// leaves the world with neither mesh nor query. The settings are read, not changed.
bool buildNavWorld(NavWorld& world, const std::vector<float>& vertices, const std::vector<int>& triangles) {
    world.mesh.reset();
    world.query.reset();
    // Raised before anything can fail, so agents also notice a build that produced no mesh.
    ++world.version;
    const int nverts = static_cast<int>(vertices.size() / 3);
    const int ntris = static_cast<int>(triangles.size() / 3);
    if (nverts == 0 || ntris == 0) return fail("there is no static geometry to build from");

    const NavMeshBuildSettings& s = world.settings;
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // The voxel counts round to the strict side: height and radius up, climb down. With the
    // defaults a radius of 0.5 / 0.1667 = 2.9994 becomes 3 cells, a height of 2.0 becomes 20 and a
    // climb of 0.4 becomes 4.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas are in cells: isolated regions under 64 cells are dropped, and those under 400 are
    // merged into a neighbour where possible. At the default cell size that is about 1.8 and 11
    // square units.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Six is the most vertices per polygon that Detour accepts; with more, dtCreateNavMeshData
    // fails.
    cfg.maxVertsPerPoly = 6;
    // 0 turns the extra height samples off. The default cell size gives a spacing of 1.0002 and
    // keeps them; a cell size of 0.1 gives 0.6, below 0.9, and so 0.
    cfg.detailSampleDist = cfg.cs * 6.0f < 0.9f ? 0.0f : cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(vertices.data(), nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The product is widened first, since two large ints can overflow: 100,000 by 100,000 cells is
    // already 10,000,000,000.
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxCells || cfg.width <= 0 || cfg.height <= 0)
        return fail("the level is too large for the cell size " + std::to_string(cfg.cs));

    BuildContext ctx;
    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("the voxel grid cannot be made");
    // Triangles start as not walkable and only those within the slope limit get marked. The steep
    // ones are rasterised all the same, so that they stand in the way as walls.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, vertices.data(), nverts, triangles.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, vertices.data(), nverts, triangles.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb))
        return fail("the geometry cannot be rasterised");
    // This filter must come first: it makes low steps walkable again, and after the other two it
    // could bring back the ledges and low passages they removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("the walkable spans cannot be gathered");
    // The voxel grid is no longer needed once the compact form exists; freeing it here lowers the
    // memory peak of the steps below.
    solid.reset();
    // The short circuit keeps the order: erosion shrinks the area first, the distance field
    // measures what is left, and the regions grow from that field. The border size is 0 because a
    // single tile has no neighbours to match.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("the walkable area cannot be partitioned");
    std::unique_ptr<rcContourSet, ContourFree> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail("the outlines cannot be traced");
    std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return fail("the polygons cannot be made");
    std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
    // The heights are sampled from the compact heightfield, which therefore has to live until
    // here.
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("the height detail cannot be made");
    if (pmesh->npolys == 0) return fail("nothing in the geometry is walkable");
    // Vertex indices are 16 bits wide and 0xffff marks an empty slot in a polygon, so it cannot be
    // an index.
    if (pmesh->nverts >= 0xffff) return fail("the mesh has too many vertices");
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the voxel counts of the same names in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return fail("the Detour data cannot be made");
    std::unique_ptr<dtNavMesh, NavMeshFree> mesh(dtAllocNavMesh());
    // DT_TILE_FREE_DATA hands the block to the mesh only when init succeeds. After a failure it
    // still belongs to this function and is freed by hand.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return fail("the Detour mesh cannot be made");
    }
    std::unique_ptr<dtNavMeshQuery, NavQueryFree> query(dtAllocNavMeshQuery());
    // The node pool bounds each search: once 4096 nodes are used up, findPath returns the best
    // partial path it has. The query keeps a plain pointer to the mesh, so the two are stored and
    // replaced together.
    if (!query || dtStatusFailed(query->init(mesh.get(), 4096))) return fail("the path query cannot be made");
    world.mesh = std::move(mesh);
    world.query = std::move(query);
    world.filter.setIncludeFlags(kWalkableFlag);
    world.boundsMin = vec(pmesh->bmin);
    world.boundsMax = vec(pmesh->bmax);
    return true;
}

}  // namespace detail

namespace NavMesh {

namespace {
// The mesh as it is, without the first-use build (for the operations that replace it).
detail::NavWorld& rawWorld() { return Runtime::current().system<NavigationSystem>().rawWorld(); }
detail::NavWorld& world() { return Runtime::current().system<NavigationSystem>().world(); }
}  // namespace

bool build() {
    detail::NavWorld& w = rawWorld();
    std::vector<float> vertices;
    std::vector<int> triangles;
    detail::gatherSceneGeometry(vertices, triangles);
    // Records the attempt and not its result, so it stays set when the build fails.
    w.attempted = true;
    return detail::buildNavWorld(w, vertices, triangles);
}

// Bad triangles are left out but no vertex is, so the remaining indices stay valid without
// renumbering. When every triangle is bad the build still runs, fails for lack of geometry and
// leaves no mesh.
bool buildFromTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices) {
    detail::NavWorld& w = rawWorld();
    w.attempted = true;
    std::vector<float> flat;
    flat.reserve(vertices.size() * 3);
    for (const Vector3& v : vertices) {
        flat.push_back(v.x);
        flat.push_back(v.y);
        flat.push_back(v.z);
    }
    std::vector<int> tris;
    tris.reserve(indices.size());
    bool skipped = false;
    const int n = static_cast<int>(vertices.size());
    // Stops before an incomplete last triangle: of 7 indices two triangles are read, and the
    // remainder of 1 triggers the warning below.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // The range tests stand before the vertex reads, and the short circuit keeps a bad index
        // from reaching the array.
        const bool ok = a >= 0 && b >= 0 && c >= 0 && a < n && b < n && c < n && vertices[size_t(a)].isFinite() &&
                        vertices[size_t(b)].isFinite() && vertices[size_t(c)].isFinite();
        if (!ok) {
            skipped = true;
            continue;
        }
        tris.insert(tris.end(), {a, b, c});
    }
    if (skipped || indices.size() % 3 != 0)
        Log::warning("Navigation mesh: triangles with indices out of range or corners that are not finite are skipped");
    return detail::buildNavWorld(w, flat, tris);
}

void clear() {
    detail::NavWorld& w = rawWorld();
    w.mesh.reset();
    w.query.reset();
    w.attempted = true;
    ++w.version;
}

bool isBuilt() { return world().ready(); }

void setBuildSettings(const NavMeshBuildSettings& settings) {
    NavMeshBuildSettings s = settings;
    bool clamped = false;
    // A finite value that is too low becomes the limit, while NaN or infinity becomes the default:
    // a cell size of -2 turns into 0.01, NaN into 0.1667.
    auto atLeast = [&](float& v, float lo, float fallback) {
        if (!std::isfinite(v) || v < lo) {
            v = std::isfinite(v) ? lo : fallback;
            clamped = true;
        }
    };
    const NavMeshBuildSettings defaults;
    atLeast(s.agentRadius, 0.01f, defaults.agentRadius);
    atLeast(s.agentHeight, 0.01f, defaults.agentHeight);
    atLeast(s.agentClimb, 0.0f, defaults.agentClimb);
    atLeast(s.agentSlope, 0.0f, defaults.agentSlope);
    if (s.agentSlope > 90.0f) s.agentSlope = 90.0f, clamped = true;
    atLeast(s.cellSize, 0.01f, defaults.cellSize);
    atLeast(s.cellHeight, 0.01f, defaults.cellHeight);
    if (clamped) Log::warning("Navigation mesh: build settings out of range were clamped");
    // The existing mesh stays as it was built, but the search boxes of snap and of the agents'
    // place use the new radius and height at once.
    rawWorld().settings = s;
}

NavMeshBuildSettings buildSettings() { return rawWorld().settings; }

bool samplePosition(Vector3 position, Vector3& nearest, float maxDistance) {
    detail::NavWorld& w = world();
    if (!std::isfinite(maxDistance) || maxDistance < 0.0f) return false;
    Vector3 p;
    if (!w.nearest(position, {maxDistance, maxDistance, maxDistance}, p)) return false;
    // The search box reaches further at its corners than maxDistance. With a limit of 1, a point
    // offset by (0.9, 0.9, 0) lies in the box but is 1.27 away and is refused.
    if (Vector3::distance(p, position) > maxDistance) return false;
    nearest = p;
    return true;
}

}  // namespace NavMesh

}  // namespace engine
