/*
 * Wraps a std::vector in a shared Block, so copies of a list see the same elements, growth and
 * disposal. Reads on an unallocated or disposed list see length 0, while changes go through
 * items(), which reports a failure. Growth may move the elements, which makes earlier spans,
 * pointers and references stale.
 */
#pragma once
// A growable native list. See allocator.h for ownership, disposal and the leak checks.

#include <memory>
#include <span>
#include <vector>

#include "engine/jobs/allocator.h"
#include "engine/jobs/native_array.h"

namespace engine {

template <class T>
class NativeList {
public:
    NativeList() = default;
    explicit NativeList(Allocator allocator) : NativeList(0, allocator) {}
    // An empty list with room for `capacity` elements. [Limit: capacity >= 0]
    NativeList(int capacity, Allocator allocator) {
        detail::checkAllocator(allocator);
        if (capacity < 0) detail::nativeFailure("NativeList capacity", capacity, 0);
        block_ = std::make_shared<Block>(allocator);
        // Reserves storage without creating elements, so length() starts at 0.
        block_->items.reserve(static_cast<size_t>(capacity));
    }

    bool isCreated() const { return block_ && !block_->disposed(); }
    int length() const { return isCreated() ? static_cast<int>(block_->items.size()) : 0; }
    bool isEmpty() const { return length() == 0; }
    int capacity() const { return isCreated() ? static_cast<int>(block_->items.capacity()) : 0; }
    // Negative values count as 0, and a capacity below the current one changes nothing because
    // reserve() does not shrink.
    void setCapacity(int capacity) {
        items().reserve(static_cast<size_t>(std::max(capacity, 0)));
    }

    void add(const T& value) { items().push_back(value); }
    // The values must not be a view of this same list, since vector::insert does not accept a
    // range from itself.
    void addRange(std::span<const T> values) { items().insert(items().end(), values.begin(), values.end()); }
    void clear() { items().clear(); }
    // New elements are value-initialised.
    void resize(int length) { items().resize(static_cast<size_t>(std::max(length, 0))); }
    // Shifts every later element down by one, so order is kept at a cost that grows with the
    // elements behind the gap.
    void removeAt(int index) {
        detail::checkIndex("NativeList", index, length());
        items().erase(items().begin() + index);
    }
    // Removes by moving the last element into the gap (order not kept).
    void removeAtSwapBack(int index) {
        detail::checkIndex("NativeList", index, length());
        auto& v = items();
        // Removing index 1 from [a, b, c, d] gives [a, d, c]. For the last index the element is
        // assigned to itself and then popped.
        v[static_cast<size_t>(index)] = v.back();
        v.pop_back();
    }

    T& operator[](int index) {
        // length() is 0 for an unusable handle, so the check sees an empty range before block_ is
        // dereferenced.
        detail::checkIndex("NativeList", index, length());
        return block_->items[static_cast<size_t>(index)];
    }
    const T& operator[](int index) const {
        detail::checkIndex("NativeList", index, length());
        return block_->items[static_cast<size_t>(index)];
    }
    std::span<T> asSpan() { return isCreated() ? std::span<T>(block_->items) : std::span<T>(); }
    std::span<const T> asSpan() const { return isCreated() ? std::span<const T>(block_->items) : std::span<const T>(); }
    T* begin() { return asSpan().data(); }
    T* end() { return asSpan().data() + length(); }
    const T* begin() const { return asSpan().data(); }
    const T* end() const { return asSpan().data() + length(); }

    std::vector<T> toVector() const { return std::vector<T>(begin(), end()); }
    // Copies the elements into a separate array, which has to be disposed on its own.
    NativeArray<T> toArray(Allocator allocator) const { return NativeArray<T>(asSpan(), allocator); }

    void dispose() {
        // A null block_ is reported here; a block already disposed through another copy makes
        // markDisposed() return false, and the handle is only reset.
        if (!block_ || !block_->markDisposed()) {
            if (!block_) detail::nativeDisposeError("NativeList");
            block_.reset();
            return;
        }
        block_->items = {};
        block_.reset();
    }

private:
    std::vector<T>& items() {
        if (!isCreated()) detail::nativeFailure("NativeList used before allocation or after dispose", 0, 0);
        return block_->items;
    }
    struct Block final : detail::NativeAllocation {
        explicit Block(Allocator a) : NativeAllocation(a, "NativeList", sizeof(T)) {}
        // Runs while items still exists, so elementCount() can still be called on this Block.
        ~Block() override { finish(); }
        size_t elementCount() const override { return items.size(); }
        std::vector<T> items;
    };
    std::shared_ptr<Block> block_;
};

}  // namespace engine
