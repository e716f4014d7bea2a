/*
 * Stores unique values as the keys of a FlatTable whose one-byte value is a filler. The handle
 * holds a shared pointer to a Block, so copies of a set see the same table and the same disposal.
 * Queries on an unallocated or disposed set answer as if it were empty, while add, remove and
 * clear go through table(), which reports a failure.
 */
#pragma once
// A native hash set. See allocator.h for ownership, disposal and the leak checks.

#include <cstdint>
#include <memory>

#include "engine/jobs/allocator.h"
#include "engine/jobs/detail/flat_table.h"
#include "engine/jobs/native_array.h"

namespace engine {

template <class T>
class NativeHashSet {
public:
    NativeHashSet() = default;
    NativeHashSet(int capacity, Allocator allocator) {
        detail::checkAllocator(allocator);
        if (capacity < 0) detail::nativeFailure("NativeHashSet capacity", capacity, 0);
        block_ = std::make_shared<Block>(allocator, capacity);
    }

    bool isCreated() const { return block_ && !block_->disposed(); }
    int count() const { return isCreated() ? block_->table.count() : 0; }
    bool isEmpty() const { return count() == 0; }
    int capacity() const { return isCreated() ? block_->table.capacity() : 0; }

    // False when the value was already present.
    bool add(const T& value) { return table().insert(value, 0, false); }
    bool contains(const T& value) const { return isCreated() && block_->table.find(value) != nullptr; }
    bool remove(const T& value) { return table().erase(value); }
    void clear() { table().clear(); }

    // The values in the set's internal order.
    NativeArray<T> toNativeArray(Allocator allocator) const {
        // Sized by count() up front, so forEach fills each slot once; a disposed set gives an
        // empty array.
        NativeArray<T> out(count(), allocator);
        int i = 0;
        if (isCreated()) block_->table.forEach([&](const T& v, const uint8_t&) { out[i++] = v; });
        return out;
    }

    void dispose() {
        // markDisposed() returns false when another copy has already disposed the block; this
        // handle is then just dropped.
        if (!block_ || !block_->markDisposed()) {
            if (!block_) detail::nativeDisposeError("NativeHashSet");
            block_.reset();
            return;
        }
        // Other copies may still hold the Block, so the table is emptied here instead of waiting
        // for its destructor.
        block_->table = detail::FlatTable<T, uint8_t>(0);
        block_.reset();
    }

private:
    detail::FlatTable<T, uint8_t>& table() {
        if (!isCreated()) detail::nativeFailure("NativeHashSet used before allocation or after dispose", 0, 0);
        return block_->table;
    }
    struct Block final : detail::NativeAllocation {
        Block(Allocator a, int capacity) : NativeAllocation(a, "NativeHashSet", sizeof(T)), table(capacity) {}
        // Called from this destructor because elementCount() and table are still usable here, but
        // not in the base destructor.
        ~Block() override { finish(); }
        size_t elementCount() const override { return static_cast<size_t>(table.count()); }
        detail::FlatTable<T, uint8_t> table;
    };
    std::shared_ptr<Block> block_;
};

}  // namespace engine
