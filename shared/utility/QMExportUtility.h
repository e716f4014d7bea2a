#pragma once
// Texture export: a readable copy of any texture, and PNG files.

#include <string_view>

#include "engine/render/texture.h"
#include "engine/render/texture_2d.h"

namespace Quillmarsh::Shared::Utility {

class QMExportUtility {
public:
    QMExportUtility() = delete;

    // A new texture (an asset the caller owns) of the original's size in `format`, without mipmaps,
    // holding the original's pixels, copied through a temporary render target. The active render
    // target is left as it was. Null, with an error, for a texture without pixels.
    static engine::Ref<engine::Texture2D> CreateReadableTexture2D(engine::Texture& original,
                                                                  engine::TextureFormat format);

    // Writes the texture as the PNG file fileName + ".png" in the folder filePath (the user's desktop
    // folder when empty), replacing a file of that name. A file name holding a path separator or ".."
    // is refused with an error: it could point outside the folder.
    static void ExportTexture2D(const engine::Texture2D& texture, std::string_view fileName, std::string_view filePath);

private:
    static engine::Ref<engine::Texture2D> CreateReadableTexture2DInternal(engine::Texture& original,
                                                                          engine::TextureFormat format);
    static void ExportTexture2DInternal(const engine::Texture2D& texture, std::string_view fileName,
                                        std::string_view filePath);
};

}  // namespace Quillmarsh::Shared::Utility
