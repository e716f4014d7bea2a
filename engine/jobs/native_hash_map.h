#pragma once
// A native hash map (open addressing; grows as needed). See allocator.h for ownership, disposal and
// the leak checks. Jobs may read one map at the same time as long as nothing writes it meanwhile.

#include <memory>

#include "engine/jobs/allocator.h"
#include "engine/jobs/detail/flat_table.h"
#include "engine/jobs/native_array.h"

namespace engine {

template <class K, class V>
class NativeHashMap {
public:
    NativeHashMap() = default;
    // Room for `capacity` entries before it grows. [Limit: capacity >= 0]
    NativeHashMap(int capacity, Allocator allocator) {
        detail::checkAllocator(allocator);
        if (capacity < 0) detail::nativeFailure("NativeHashMap capacity", capacity, 0);
        block_ = std::make_shared<Block>(allocator, capacity);
    }

    bool isCreated() const { return block_ && !block_->disposed(); }
    int count() const { return isCreated() ? block_->table.count() : 0; }
    bool isEmpty() const { return count() == 0; }
    int capacity() const { return isCreated() ? block_->table.capacity() : 0; }

    // Adds a new key; false (and no change) when the key is present.
    bool tryAdd(const K& key, const V& value) { return table().insert(key, value, false); }
    // Adds or replaces.
    void set(const K& key, const V& value) { table().insert(key, value, true); }
    bool tryGetValue(const K& key, V& value) const {
        const V* v = isCreated() ? block_->table.find(key) : nullptr;
        if (v) value = *v;
        return v != nullptr;
    }
    bool containsKey(const K& key) const { return isCreated() && block_->table.find(key) != nullptr; }
    bool remove(const K& key) { return table().erase(key); }
    void clear() { table().clear(); }

    NativeArray<K> getKeyArray(Allocator allocator) const {
        NativeArray<K> out(count(), allocator);
        int i = 0;
        if (isCreated()) block_->table.forEach([&](const K& k, const V&) { out[i++] = k; });
        return out;
    }
    NativeArray<V> getValueArray(Allocator allocator) const {
        NativeArray<V> out(count(), allocator);
        int i = 0;
        if (isCreated()) block_->table.forEach([&](const K&, const V& v) { out[i++] = v; });
        return out;
    }

    void dispose() {
        if (!block_ || !block_->markDisposed()) {
            if (!block_) detail::nativeDisposeError("NativeHashMap");
            block_.reset();
            return;
        }
        block_->table = detail::FlatTable<K, V>(0);
        block_.reset();
    }

private:
    detail::FlatTable<K, V>& table() {
        if (!isCreated()) detail::nativeFailure("NativeHashMap used before allocation or after dispose", 0, 0);
        return block_->table;
    }
    struct Block final : detail::NativeAllocation {
        Block(Allocator a, int capacity) : NativeAllocation(a, "NativeHashMap", sizeof(K) + sizeof(V)), table(capacity) {}
        ~Block() override { finish(); }
        size_t elementCount() const override { return static_cast<size_t>(table.count()); }
        detail::FlatTable<K, V> table;
    };
    std::shared_ptr<Block> block_;
};

}  // namespace engine
