#pragma once
// Looking at the screen as an image: render a camera once into a fresh target, paint the screen's
// interface over it (see screen_overlays.h) and read it back.

#include <string>

#include "engine/render/camera.h"
#include "engine/render/texture_2d.h"

namespace engine {

// Renders `camera` once into a temporary width x height target with a 24-bit depth buffer and
// returns the pixels as a new readable texture (an asset). The camera's own target texture and the
// active render target are left as they were. Null, with an error, for a size outside 1..16384.
Ref<Texture2D> captureCamera(Camera& camera, int width, int height);

// The same, encoded as PNG and written to `path` (replacing any file). False, with the reason in the
// log, when nothing could be written. The texture made on the way is released again.
bool captureCameraToPng(Camera& camera, int width, int height, const std::string& path);

}  // namespace engine
