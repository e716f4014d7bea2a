#pragma once
// A terrain in the scene: its data placed at its object's position (the terrain's corner of lowest x
// and z), spanning the data's size.

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/terrain/terrain_data.h"

namespace engine {

class Terrain : public Behaviour {
    ENGINE_CLASS(Terrain, Behaviour)
public:
    Ref<TerrainData> terrainData;
    ENGINE_FIELDS(terrainData)

    // The world position of the terrain's corner.
    Vector3 getPosition() const;
    // The data's size; zero without data.
    Vector3 size() const;
};

}  // namespace engine
