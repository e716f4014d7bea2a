/*
 * Holds a render target's pixels in ordinary memory and hands out reusable temporary targets.
 * colorBuffer(), depthBuffer() and clear() go through create(), so the arrays appear on first use
 * and an invalid size ends as an empty span or a no-op. The active target and the pool live in one
 * process-wide record. getTemporary() marks a pool entry taken and releaseTemporary() marks it
 * free, destroying the texture when enough free ones are kept already.
 */
#include "engine/render/render_texture.h"

#include <algorithm>

#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace engine {

namespace {
struct Pooled {
    Ref<RenderTexture> texture;
    bool taken = false;
};
// The pool and the active target hold Refs, so textures of a finished run simply read as null.
struct RenderTargets {
    Ref<RenderTexture> active;
    std::vector<Pooled> pool;
};
RenderTargets& targets() {
    // Never deleted, so the reference stays usable while other statics are destroyed at exit.
    static auto* t = new RenderTargets;
    return *t;
}
// Free pooled textures beyond this many are destroyed when released.
constexpr size_t kMaxFreeTemporaries = 8;

bool validSize(int w, int h) { return w >= 1 && h >= 1 && w <= RenderTexture::MaxSize && h <= RenderTexture::MaxSize; }
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : depth_(std::max(0, depth)), format_(format) {
    if (!validSize(width, height)) {
        Log::error("RenderTexture of " + std::to_string(width) + " x " + std::to_string(height) +
                   ": the size must lie in 1 x 1 to 16384 x 16384; the texture stays empty");
        return;
    }
    width_ = width;
    height_ = height;
}

RenderTexture& RenderTexture::make(int width, int height, int depth) {
    return AssetStore::create<RenderTexture>(width, height, depth);
}

bool RenderTexture::create() {
    if (!isValidSize()) return false;
    // A repeated call keeps the existing contents.
    if (isCreated()) return true;
    const size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    color_.assign(n, Color32{0, 0, 0, 0});
    if (depth_ > 0) depthBuffer_.assign(n, FarDepth);
    return true;
}

void RenderTexture::release() {
    // With color_ empty, isCreated() turns false, so the next access runs create() again. Size and
    // depth setting stay.
    color_ = {};
    depthBuffer_ = {};
}

std::span<Color32> RenderTexture::colorBuffer() {
    if (!create()) return {};
    return color_;
}

std::span<uint32_t> RenderTexture::depthBuffer() {
    if (!create()) return {};
    return depthBuffer_;
}

void RenderTexture::clear(bool clearDepth, bool clearColor, Color color, float depth) {
    if (!create()) return;
    if (clearColor) std::fill(color_.begin(), color_.end(), color.toColor32());
    // The depth is clamped, then truncated to an integer: 1.0 gives 16777215 and 0.5 gives
    // 8388607.
    if (clearDepth && !depthBuffer_.empty())
        std::fill(depthBuffer_.begin(), depthBuffer_.end(),
                  static_cast<uint32_t>(mathf::clamp01(depth) * static_cast<float>(FarDepth)));
}

Ref<RenderTexture> RenderTexture::active() { return targets().active; }
void RenderTexture::setActive(Ref<RenderTexture> target) { targets().active = target; }

Ref<RenderTexture> RenderTexture::getTemporary(int width, int height, int depth) {
    if (!validSize(width, height)) {
        Log::error("RenderTexture::getTemporary(" + std::to_string(width) + ", " + std::to_string(height) +
                   "): the size must lie in 1 x 1 to 16384 x 16384");
        return {};
    }
    auto& pool = targets().pool;
    // Entries whose texture was destroyed elsewhere read as null and must go before the loop below
    // dereferences them.
    std::erase_if(pool, [](const Pooled& p) { return !p.texture; });
    // Clamped as in the constructor, so a request for -1 finds a texture of depth 0. Depths 16 and
    // 24 still count as different.
    const int wantDepth = std::max(0, depth);
    for (Pooled& p : pool)
        if (!p.taken && p.texture->width() == width && p.texture->height() == height && p.texture->depth() == wantDepth) {
            p.taken = true;
            return p.texture;
        }
    RenderTexture& t = make(width, height, wantDepth);
    t.setName("TempBuffer " + std::to_string(width) + "x" + std::to_string(height));
    pool.push_back({Ref<RenderTexture>(t), true});
    return t;
}

void RenderTexture::releaseTemporary(Ref<RenderTexture> texture) {
    auto& pool = targets().pool;
    std::erase_if(pool, [](const Pooled& p) { return !p.texture; });
    // A null argument matches nothing and ends in the warning.
    auto it = std::find_if(pool.begin(), pool.end(), [&](const Pooled& p) { return p.texture == texture && texture; });
    if (it == pool.end() || !it->taken) {
        Log::warning("RenderTexture::releaseTemporary: the texture is not a temporary one in use");
        return;
    }
    it->taken = false;
    // The count includes the texture just returned, so a ninth free one is destroyed, and it is
    // this one, not an older one.
    const size_t free = static_cast<size_t>(std::count_if(pool.begin(), pool.end(), [](const Pooled& p) { return !p.taken; }));
    if (free > kMaxFreeTemporaries) {
        // Copied first, because erase() invalidates the iterator.
        Ref<RenderTexture> t = it->texture;
        pool.erase(it);
        if (RenderTexture* raw = t.get()) AssetStore::release(*raw);
    }
}

}  // namespace engine
