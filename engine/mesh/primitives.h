#pragma once
// Built-in primitive meshes (the objects made of them are render/primitive_objects.h).
//
// The meshes are assets loaded by path: "builtin:Cube", "builtin:Sphere", "builtin:Capsule",
// "builtin:Cylinder", "builtin:Plane", "builtin:Quad" (one shared mesh each per run). All have
// normals, tangents and texture channel 0, and face outwards.
//   Cube      1 x 1 x 1, centred; 24 vertices (4 per face), 12 triangles
//   Sphere    radius 0.5, centred; 24 segments around Y, 16 rings
//   Capsule   radius 0.5, height 2 along Y, centred
//   Cylinder  radius 0.5, height 2 along Y, centred, capped
//   Plane     10 x 10 in XZ at y = 0, facing +Y, 10 x 10 quads; uv (0, 0) at (-5, 0, -5)
//   Quad      1 x 1 in XY at z = 0, facing -Z (towards a camera that looks along +Z)

#include <string_view>

#include "engine/mesh/mesh.h"

namespace engine {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

// The shared built-in mesh of a primitive.
Ref<Mesh> primitiveMesh(PrimitiveType type);
// The asset path of a primitive's mesh ("builtin:Cube", ...).
std::string_view primitivePath(PrimitiveType type);
// Its name: "Cube", "Sphere", ...
std::string_view primitiveName(PrimitiveType type);

}  // namespace engine

ENGINE_ENUM_NAMES(engine::PrimitiveType, Sphere, Capsule, Cylinder, Cube, Plane, Quad)
