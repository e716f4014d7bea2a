/*
 * Creates a named sprite through the asset store, leaving its texture untouched.
 */
#include "engine/ui/sprite.h"

#include "engine/core/assets.h"

namespace engine {

Sprite& Sprite::create(std::string name) {
    Sprite& s = AssetStore::create<Sprite>();
    s.setName(std::move(name));
    return s;
}

}  // namespace engine
