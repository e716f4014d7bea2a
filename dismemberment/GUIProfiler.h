#pragma once
// An immediate-mode overlay with the number of registered dismemberment components and the fill of
// the part pool and of the effect pools. One overlay at a time: an overlay that wakes while another
// is present (also one already asked to go) removes its own object; with dontDestroyOnLoad the first
// one stays across scene loads.
//
// The counts start at 0 and are taken again every 60 overlay passes.

#include <cstdint>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/runtime/script_behaviour.h"

namespace Quillmarsh::Rendvane {

class GUIProfiler : public engine::ScriptBehaviour {
    ENGINE_CLASS(GUIProfiler, engine::ScriptBehaviour)
public:
    engine::Color color{0, 0, 0, 1};
    // Shift of the whole overlay, in screen units.
    engine::Vector2 offset;
    bool dontDestroyOnLoad = true;
    ENGINE_FIELDS(color, offset, dontDestroyOnLoad)

    // ---- run time: the last count ----------------------------------------------------------------
    int32_t activeRendvanes = 0;
    int32_t poolCountActive = 0;
    int32_t poolCountInactive = 0;
    // Summed over the effect pools.
    int32_t particlePoolCountActive = 0;
    int32_t particlePoolCountInactive = 0;
    // Overlay passes since the last count.
    int32_t calculateCounter = 0;

protected:
    void awake() override;
    void onGUI() override;

private:
    void Recount();
};

}  // namespace Quillmarsh::Rendvane
