#pragma once
// Engine-internal: the frame loop's scene-switch step.

namespace engine::detail {
void processSceneSwitches();
}
