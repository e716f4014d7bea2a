/*
 * Position comes from the object's transform, size from the terrain data when set.
 */
#include "engine/terrain/terrain.h"

#include "engine/core/transform.h"

namespace engine {

Vector3 Terrain::getPosition() const { return transform().position(); }

Vector3 Terrain::size() const { return terrainData ? terrainData->size : Vector3::zero(); }

}  // namespace engine
