#pragma once
// A set of transforms by identity. A transform that dies keeps its entry but never matches again
// (identities are not reused), so the set never compares a destroyed object.

#include <cstddef>
#include <cstdint>
#include <unordered_set>

#include "engine/core/transform.h"

namespace Quillmarsh::Rendvane {

class TransformSet {
public:
    void insert(const engine::Transform& transform) { keys_.insert(key(transform)); }
    bool contains(const engine::Transform& transform) const { return keys_.count(key(transform)) != 0; }
    size_t size() const { return keys_.size(); }
    void clear() { keys_.clear(); }

private:
    static uint64_t key(const engine::Transform& t) { return engine::Ref<const engine::Transform>(&t).key(); }
    std::unordered_set<uint64_t> keys_;
};

}  // namespace Quillmarsh::Rendvane
