#pragma once
// A fixed-length native array. See allocator.h for ownership, disposal and the leak checks.

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "engine/jobs/allocator.h"

namespace engine {

template <class T>
class NativeArray {
public:
    // Not allocated: isCreated() is false and the length is 0.
    NativeArray() = default;
    // length elements, value-initialised (with ClearMemory) or default-initialised. [Limit: length >= 0]
    NativeArray(int length, Allocator allocator, NativeArrayOptions options = NativeArrayOptions::ClearMemory) {
        detail::checkAllocator(allocator);
        if (length < 0) detail::nativeFailure("NativeArray length", length, 0);
        block_ = std::make_shared<Block>(allocator, static_cast<size_t>(length), options);
    }
    // A copy of `source`.
    NativeArray(std::span<const T> source, Allocator allocator)
        : NativeArray(static_cast<int>(source.size()), allocator, NativeArrayOptions::UninitializedMemory) {
        std::copy(source.begin(), source.end(), block_->data.get());
    }
    NativeArray(const std::vector<T>& source, Allocator allocator) : NativeArray(std::span<const T>(source), allocator) {}

    bool isCreated() const { return block_ && !block_->disposed(); }
    int length() const { return isCreated() ? static_cast<int>(block_->length) : 0; }

    T& operator[](int index) {
        detail::checkIndex("NativeArray", index, length());
        return block_->data[static_cast<size_t>(index)];
    }
    const T& operator[](int index) const {
        detail::checkIndex("NativeArray", index, length());
        return block_->data[static_cast<size_t>(index)];
    }
    std::span<T> asSpan() { return isCreated() ? std::span<T>(block_->data.get(), block_->length) : std::span<T>(); }
    std::span<const T> asSpan() const {
        return isCreated() ? std::span<const T>(block_->data.get(), block_->length) : std::span<const T>();
    }
    T* begin() { return asSpan().data(); }
    T* end() { return asSpan().data() + length(); }
    const T* begin() const { return asSpan().data(); }
    const T* end() const { return asSpan().data() + length(); }

    // Copies from a source of exactly length() elements (a mismatch is a bug).
    void copyFrom(std::span<const T> source) {
        if (static_cast<int>(source.size()) != length())
            detail::nativeFailure("NativeArray::copyFrom source length", static_cast<long long>(source.size()), length());
        std::copy(source.begin(), source.end(), begin());
    }
    std::vector<T> toVector() const { return std::vector<T>(begin(), end()); }

    // Frees the elements for every copy of this handle. Disposing twice is reported and ignored.
    void dispose() {
        if (!block_ || !block_->markDisposed()) {
            if (!block_) detail::nativeDisposeError("NativeArray");
            block_.reset();
            return;
        }
        block_->data.reset();
        block_->length = 0;
        block_.reset();
    }

private:
    struct Block final : detail::NativeAllocation {
        Block(Allocator a, size_t n, NativeArrayOptions o)
            : NativeAllocation(a, "NativeArray", sizeof(T)),
              data(o == NativeArrayOptions::ClearMemory ? std::make_unique<T[]>(n) : std::make_unique_for_overwrite<T[]>(n)),
              length(n) {}
        ~Block() override { finish(); }
        size_t elementCount() const override { return length; }
        std::unique_ptr<T[]> data;
        size_t length;
    };
    std::shared_ptr<Block> block_;
};

}  // namespace engine
