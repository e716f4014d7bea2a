#pragma once
// Allocators of native collections and the checks that every native collection is disposed.
//
// Native collections (NativeArray, NativeList, NativeHashMap, NativeHashSet) are handles: copies share
// one allocation, which lives until dispose() is called on any copy. The allocator says how long an
// allocation may live:
//   Temp        within the frame it was made in (reported at the end of that frame otherwise);
//   TempJob     up to four frames, for data handed to jobs (reported when older);
//   Persistent  as long as needed (reported when the last handle is dropped or the run ends).
// A collection dropped without dispose() is reported as a leak (its memory is freed anyway), and so
// is one still allocated when the run ends; a second dispose() is reported as an error and does
// nothing. These checks are on in every build: they cost a lock per allocation, nothing per access.
//
// Indexes are always checked: an index out of range is a bug and stops the program with a message.

#include <cstddef>
#include <string>

namespace engine {

enum class Allocator { Invalid, Temp, TempJob, Persistent };
enum class NativeArrayOptions { ClearMemory, UninitializedMemory };

namespace NativeLeakDetection {
// Native allocations made and not yet disposed.
int liveAllocations();
// Logs an error for every live allocation (each one at most once) and returns how many there are.
int reportLeaks();
}  // namespace NativeLeakDetection

namespace detail {

// The shared part of every native allocation: its allocator, when it was made and whether it was
// disposed. Registered while alive and undisposed.
class NativeAllocation {
public:
    NativeAllocation(Allocator allocator, const char* kind, size_t elementSize);
    virtual ~NativeAllocation();
    NativeAllocation(const NativeAllocation&) = delete;
    NativeAllocation& operator=(const NativeAllocation&) = delete;

    bool disposed() const { return disposed_; }
    // Called first by every derived destructor: reports a leak when the allocation dies undisposed.
    void finish();
    // Marks the allocation disposed; false when it already was (an error is logged then).
    bool markDisposed();
    Allocator allocator() const { return allocator_; }
    virtual size_t elementCount() const = 0;

private:
    friend struct NativeRegistryAccess;
    Allocator allocator_;
    const char* kind_;
    size_t elementSize_;
    int frame_;
    bool disposed_ = false;
    bool reported_ = false;
    bool finished_ = false;
};

[[noreturn]] void nativeFailure(const char* what, long long index, long long length);
void nativeDisposeError(const char* kind);
inline void checkIndex(const char* kind, long long index, long long length) {
    if (index < 0 || index >= length) [[unlikely]]
        nativeFailure(kind, index, length);
}
void checkAllocator(Allocator allocator);

}  // namespace detail
}  // namespace engine
