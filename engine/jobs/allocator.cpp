/*
 * Keeps a process-wide registry of native allocations and reports those not disposed in time. The
 * constructor enters an allocation and markDisposed() or finish() takes it out, so whatever is
 * still listed is undisposed. A runtime system checks the short-lived ones at the end of each
 * frame and reports all that are left when it is destroyed. One mutex guards the registry and the
 * errors queued by jobs, which are logged when the next report runs.
 */
#include "engine/jobs/allocator.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "engine/core/log.h"
#include "engine/jobs/job_system.h"
#include "engine/runtime/runtime.h"

namespace engine {

namespace detail {

namespace {
struct Registry {
    std::mutex mutex;
    std::unordered_set<NativeAllocation*> live;
    // The Temp and TempJob ones among them, which the end of each frame checks: long-lived buffers
    // cost the frame nothing.
    std::unordered_set<NativeAllocation*> shortLived;
    std::vector<std::string> deferred;  // errors raised inside jobs, logged later on the main thread
};
// Never deleted, so allocations that die during static destruction can still reach it.
Registry& registry() {
    static auto* r = new Registry;
    return *r;
}

// The log belongs to the main thread; errors met inside a job wait for the next report.
void reportError(std::string message) {
    if (!JobSystem::insideJob()) {
        Log::error(message);
        return;
    }
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.deferred.push_back(std::move(message));
}

// Takes the queue under the lock and logs after releasing it, so jobs that queue errors meanwhile
// do not wait for the log.
void flushDeferred() {
    std::vector<std::string> messages;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        messages.swap(r.deferred);
    }
    for (const std::string& m : messages) Log::error(m);
}

const char* allocatorName(Allocator a) {
    switch (a) {
        case Allocator::Temp: return "Temp";
        case Allocator::TempJob: return "TempJob";
        case Allocator::Persistent: return "Persistent";
        default: return "Invalid";
    }
}

// Frame checks and the end-of-run report need the runtime; jobs never touch it.
class NativeCollectionChecks final : public System {
public:
    NativeCollectionChecks() : System(1000) {}
    ~NativeCollectionChecks() override { NativeLeakDetection::reportLeaks(); }
    void endOfFrame() override;
};

void ensureChecks() {
    if (!JobSystem::insideJob() && Runtime::exists()) Runtime::current().system<NativeCollectionChecks>();
}
int currentFrame() { return !JobSystem::insideJob() && Runtime::exists() ? Time::frameCount() : 0; }
}  // namespace

struct NativeRegistryAccess {
    static int frameOf(const NativeAllocation& a) { return a.frame_; }
    // Calls the virtual elementCount(), so the derived object must still be intact; in the base
    // destructor it would be too late.
    static std::string describe(const NativeAllocation& a) {
        return std::string("A ") + a.kind_ + " of " + std::to_string(a.elementCount()) + " elements (" +
               std::to_string(a.elementSize_) + " bytes each) allocated with " + allocatorName(a.allocator_) +
               " in frame " + std::to_string(a.frame_);
    }
    // Reports the live allocations (or only the short-lived ones) that `select` picks, once each;
    // returns how many were picked.
    template <class F>
    static int report(bool shortLivedOnly, F select, const char* why) {
        flushDeferred();
        std::vector<std::string> messages;
        int n = 0;
        {
            Registry& r = registry();
            std::lock_guard lock(r.mutex);
            for (NativeAllocation* a : shortLivedOnly ? r.shortLived : r.live) {
                if (!select(*a)) continue;
                // Counted before the reported_ test, so the result includes allocations named
                // earlier: with three picked and one already reported, two messages are logged and
                // 3 is returned.
                ++n;
                if (a->reported_) continue;
                a->reported_ = true;
                messages.push_back(describe(*a) + why);
            }
        }
        for (const std::string& m : messages) Log::error(m);
        return n;
    }
};

namespace {
void NativeCollectionChecks::endOfFrame() {
    const int frame = Time::frameCount();
    NativeRegistryAccess::report(
        true,
        [&](const NativeAllocation& a) {
            // A Temp still listed here has outlived its frame. A TempJob made in frame 10 passes
            // at the end of frame 14 (14 - 10 = 4) and is reported at the end of frame 15.
            return a.allocator() == Allocator::Temp ||
                   (a.allocator() == Allocator::TempJob && frame - NativeRegistryAccess::frameOf(a) > 4);
        },
        " was not disposed in time (Temp: within its frame, TempJob: within four frames)");
}
}  // namespace

NativeAllocation::NativeAllocation(Allocator allocator, const char* kind, size_t elementSize)
    : allocator_(allocator), kind_(kind), elementSize_(elementSize), frame_(currentFrame()) {
    ensureChecks();
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.live.insert(this);
    if (allocator_ != Allocator::Persistent) r.shortLived.insert(this);
}

void NativeAllocation::finish() {
    if (finished_) return;
    finished_ = true;
    if (disposed_) return;
    {
        // This scope releases the lock before reportError(), which takes the same non-recursive
        // mutex inside a job and would deadlock. Once the entry is erased no report can reach this
        // object, so reported_ no longer changes.
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        r.live.erase(this);
        r.shortLived.erase(this);
    }
    if (!reported_) reportError(NativeRegistryAccess::describe(*this) + " was never disposed (a leak; the memory is freed now)");
}

// Covers an allocation whose derived constructor threw, so that finish() did not run: it leaves
// the registry without a report, and no dangling pointer stays behind.
NativeAllocation::~NativeAllocation() {
    if (finished_ || disposed_) return;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.live.erase(this);
    r.shortLived.erase(this);
}

bool NativeAllocation::markDisposed() {
    // This path comes before the lock because nativeDisposeError() may take the mutex itself.
    if (disposed_) {
        nativeDisposeError(kind_);
        return false;
    }
    disposed_ = true;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.live.erase(this);
    r.shortLived.erase(this);
    return true;
}

// Writes straight to stderr, as it may run inside a job, where the log must not be used. The abort
// runs no destructors, so no leak report follows.
void nativeFailure(const char* what, long long index, long long length) {
    std::fprintf(stderr, "native collection error: %s: index %lld is out of range [0, %lld)\n", what, index, length);
    std::fflush(stderr);
    std::abort();
}

void nativeDisposeError(const char* kind) {
    reportError(std::string("A ") + kind + " was disposed twice, or disposed without being allocated; nothing is done");
}

void checkAllocator(Allocator allocator) {
    if (allocator == Allocator::Invalid) nativeFailure("native collection made with Allocator::Invalid", 0, 0);
}

}  // namespace detail

namespace NativeLeakDetection {
// Includes the short-lived ones, which sit in both sets, and those already reported.
int liveAllocations() {
    auto& r = detail::registry();
    std::lock_guard lock(r.mutex);
    return static_cast<int>(r.live.size());
}
int reportLeaks() {
    return detail::NativeRegistryAccess::report(false, [](const detail::NativeAllocation&) { return true; },
                                                " was never disposed");
}
}  // namespace NativeLeakDetection

}  // namespace engine
