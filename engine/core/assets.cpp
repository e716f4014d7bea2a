#include "engine/core/assets.h"

#include <unordered_map>

namespace engine::AssetStore {
namespace {
struct Store {
    std::unordered_map<const Object*, std::unique_ptr<Object>> assets;
};
Store& store() {
    static Store* s = new Store;  // never destroyed: objects outlive static teardown order
    return *s;
}
}  // namespace

Object& adopt(std::unique_ptr<Object> asset) {
    Object& ref = *asset;
    store().assets.emplace(&ref, std::move(asset));
    return ref;
}

void release(Object& asset) {
    auto& m = store().assets;
    auto it = m.find(&asset);
    if (it == m.end()) return;
    std::unique_ptr<Object> owned = std::move(it->second);
    m.erase(it);
    owned.reset();
}

bool owns(const Object& asset) { return store().assets.count(&asset) != 0; }

void clear() {
    auto& m = store().assets;
    // Assets may release others while they die; take them out one at a time.
    while (!m.empty()) {
        auto it = m.begin();
        std::unique_ptr<Object> owned = std::move(it->second);
        m.erase(it);
        owned.reset();
    }
}

size_t count() { return store().assets.size(); }
}  // namespace engine::AssetStore
