#pragma once
// Small information helpers (time of day, render pipeline, engine version) and marker objects for
// looking at positions in a scene: spheres gathered under one parent object, and quads.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/geometry.h"
#include "engine/math/vector.h"
#include "shared/utility/QMEnums.h"

namespace Quillmarsh::Shared::Utility {

class QMInformationUtility {
public:
    QMInformationUtility() = delete;

    // The local time of day as "hh:mm:ss.fff" (24 hours, milliseconds).
    static std::string GetTimeString();
    // The render pipeline in use, from the name of the active pipeline asset's class; BuiltIn without
    // one (the engine's case).
    static QMEnums::RenderPipelineEnum GetRenderPipeline();
    // The engine's version text up to its first point, trimmed: the major version.
    static std::string GetEngineVersionYear();

    // A primitive sphere, its collider off, under the scene object "SphereParent" (made when there is
    // none), at `position` with its local scale times scaleMultiplier, named "Sphere". A position with
    // a NaN coordinate becomes the origin and the name "Position IsNAN"; then one with an infinite
    // coordinate the origin and "Position IsInfinity".
    static engine::Ref<engine::GameObject> CreateSphere(engine::Vector3 position, float scaleMultiplier);
    // CreateSphere(position, 0.1), renamed to `name`.
    static engine::Ref<engine::GameObject> CreateSphere(engine::Vector3 position, const std::string& name);
    // A sphere at the centre named "Center _" + name, then the eight corners named "0_" + name to
    // "7_" + name: x varies first, then y, then z, from the lower to the upper side.
    static std::vector<engine::Ref<engine::GameObject>> CreateSphereBounds(const engine::Bounds& bounds,
                                                                           const std::string& name);
    // Destroys "SphereParent" with every sphere under it: at the end of the frame while the game
    // plays, at once otherwise.
    static void RemoveSpheres();
    // A primitive quad at `position` facing along planeNormal.
    static engine::Ref<engine::GameObject> CreateQuad(engine::Vector3 position, engine::Vector3 planeNormal);

private:
    // The first characters of `value` before cutString (with cutString itself unless
    // removeCutstring); `value` whole when cutString does not occur.
    static std::string CutStringAfter(std::string_view value, std::string_view cutString, bool removeCutstring);
};

}  // namespace Quillmarsh::Shared::Utility
