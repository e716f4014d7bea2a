/*
 * Copies a texture into one whose pixels can be read, and writes textures out as PNG files. Each
 * public method passes its arguments unchanged to an internal one that does the work. The copy
 * goes from the original to a temporary render target, then from that target into a new texture,
 * borrowing the global active render target on the way. The export checks the name, settles the
 * folder and only then writes, so a refused call leaves no file.
 */
#include "shared/utility/QMExportUtility.h"

#include <string>

#include "engine/core/log.h"
#include "engine/io/storage.h"
#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"

namespace Quillmarsh::Shared::Utility {

using engine::Ref;
using engine::RenderTexture;
using engine::Texture2D;

Ref<Texture2D> QMExportUtility::CreateReadableTexture2D(engine::Texture& original, engine::TextureFormat format) {
    return CreateReadableTexture2DInternal(original, format);
}

Ref<Texture2D> QMExportUtility::CreateReadableTexture2DInternal(engine::Texture& original,
                                                                engine::TextureFormat format) {
    const int width = original.width(), height = original.height();
    const Ref<RenderTexture> temporary = RenderTexture::getTemporary(width, height, 0);
    if (!temporary) return {};  // no pixels to copy; the size was refused with an error
    engine::Graphics::blit(Ref<engine::Texture>(&original), temporary);
    const Ref<RenderTexture> previous = RenderTexture::active();
    // readPixels is given no source, so the target to read is chosen by making it the active one.
    // The early return above comes before this switch and has nothing to restore.
    RenderTexture::setActive(temporary);
    Texture2D& readable = Texture2D::make(width, height, format, false);
    readable.readPixels(engine::Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}, 0, 0);
    readable.apply();
    // The previous target goes back before the temporary one is released, so the released one is
    // not left active.
    RenderTexture::setActive(previous);
    RenderTexture::releaseTemporary(temporary);
    return Ref<Texture2D>(&readable);
}

void QMExportUtility::ExportTexture2D(const Texture2D& texture, std::string_view fileName, std::string_view filePath) {
    ExportTexture2DInternal(texture, fileName, filePath);
}

void QMExportUtility::ExportTexture2DInternal(const Texture2D& texture, std::string_view fileName,
                                              std::string_view filePath) {
    // The ".." test matches anywhere in the name: "v1.2" passes, "a..b" is refused.
    if (fileName.find_first_of("/\\") != std::string_view::npos || fileName.find("..") != std::string_view::npos) {
        engine::Log::error("ExportTexture2D: the file name '" + std::string(fileName) +
                           "' may not hold a path separator or \"..\"; nothing was written");
        return;
    }
    const std::string folder = filePath.empty() ? engine::Storage::desktopPath() : std::string(filePath);
    // Reached with an empty folder only when filePath was empty and the desktop path came back
    // empty too.
    if (folder.empty()) {
        engine::Log::error("ExportTexture2D: no folder to write '" + std::string(fileName) + ".png' into");
        return;
    }
    engine::writePng(texture, folder + "/" + std::string(fileName) + ".png");
}

}  // namespace Quillmarsh::Shared::Utility
