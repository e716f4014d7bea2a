#pragma once
// The registry of the dismemberment components that are alive and prepared: a component enters at the
// end of its set-up (while playing) and leaves when it is destroyed. Besides registration it offers one
// bulk form of each operation a game may want on every character at once.
//
// A bulk operation walks a snapshot of the members, in registration order, and skips members that die
// during the walk. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace Quillmarsh::Rendvane {

class Rendvane;

class RendvaneAPI {
public:
    RendvaneAPI() = delete;

    // No effect when already registered / not registered.
    static void AddRendvane(Rendvane* rendvane);
    static void RemoveRendvane(Rendvane* rendvane);

    // A new list of the registered components; changing it does not change the registry.
    static std::vector<engine::Ref<Rendvane>> GetActiveRendvanes();
    static int32_t ActiveRendvanes();

    static void ExecuteExplosionAll();
    // Each character from the centre of its own mesh bounds.
    static void ExecuteExplosionAll(float radialForce);
    // Every character from the same world position.
    static void ExecuteExplosionAll(engine::Vector3 position, float force);
    static void ExecuteRagdollAll();
    // Asks the engine to destroy every component; they leave the registry later in the frame.
    static void SceneCleanup();
    static void DespawnAllObjects();
    static void DespawnAllDetachedObjects();
    static void DespawnAllParticles();
    static void ResetCharacters();
    static void RecordHierarchies();
    static void RestoreHierarchies();
    static void SetComponentColors();
    static void SetComponentColors(engine::Color color);

    // New lists, component after component.
    static std::vector<engine::Ref<engine::GameObject>> GetAllCreatedObjects();
    static std::vector<engine::Ref<engine::GameObject>> GetAllDetachedChildren();
    static std::vector<engine::Ref<engine::GameObject>> GetAllActiveParticles();
    static std::vector<engine::Ref<engine::GameObject>> GetAllActiveCutParticles();
    static std::vector<engine::Ref<engine::GameObject>> GetActiveExplosionParticles();
};

}  // namespace Quillmarsh::Rendvane
