// Jobs on oneTBB: each scheduled job is one task of its own task group inside a shared task arena,
// so that a handle can wait for exactly its job while the waiting thread helps with the queue.
//
// ThreadSanitizer cannot see oneTBB's own synchronisation (the library is not instrumented), so the
// hand-over is annotated: the scheduling thread releases the job's state before the task is queued,
// the task acquires it before it reads anything and releases it when done, and the waiting thread
// acquires it after the wait. Reports whose innermost frame lies in oneTBB's headers (its task
// objects, recycled between threads) are suppressed; reports in our code, job bodies included,
// are not.

#include "engine/jobs/job_system.h"

#include <oneapi/tbb/task_arena.h>
#include <oneapi/tbb/task_group.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#define ENGINE_TSAN_RELEASE(p) __tsan_release(p)
#define ENGINE_TSAN_ACQUIRE(p) __tsan_acquire(p)
// oneTBB frees and compares its own bookkeeping on its own threads through intercepted calls; those
// accesses are ignored too.
extern "C" const char* __tsan_default_suppressions() { return "race_top:/oneapi/tbb/\ncalled_from_lib:libtbb.so.12\n"; }
#else
#define ENGINE_TSAN_RELEASE(p) ((void)(p))
#define ENGINE_TSAN_ACQUIRE(p) ((void)(p))
#endif

namespace engine {

namespace detail {
struct JobState {
    tbb::task_group group;
    std::function<void()> work;
    std::exception_ptr error;
    std::atomic<bool> done{false};
    bool waited = false;
};
}  // namespace detail

namespace {
thread_local bool gInsideJob = false;
// Released by the scheduling thread before every hand-over; acquired first thing by every task.
char gHandOver;

struct Scheduler {
    std::mutex mutex;  // guards the arena and the outstanding list
    std::unique_ptr<tbb::task_arena> arena;
    // Every threaded job until it has been waited for: a task group must not die before its wait, even
    // when every handle of the job was dropped.
    std::vector<std::shared_ptr<detail::JobState>> outstanding;
    int workers = 0;
    bool singleThreaded = false;

    tbb::task_arena& get() {
        if (!arena) {
            arena = workers > 0 ? std::make_unique<tbb::task_arena>(workers) : std::make_unique<tbb::task_arena>();
            arena->initialize();
        }
        return *arena;
    }
};
Scheduler& scheduler() {
    static auto* s = new Scheduler;
    return *s;
}

void runWork(detail::JobState& state) {
    const bool outer = gInsideJob;
    gInsideJob = true;
    try {
        state.work();
    } catch (...) {
        state.error = std::current_exception();
    }
    gInsideJob = outer;
    state.work = nullptr;
}

void wait(detail::JobState& state) {
    if (!state.waited) {
        scheduler().get().execute([&] { state.group.wait(); });
        ENGINE_TSAN_ACQUIRE(&state);
        state.waited = true;
    }
}

// Forgets jobs that were waited for, and waits for finished ones nobody holds any more.
void prune(Scheduler& s) {
    std::erase_if(s.outstanding, [](const std::shared_ptr<detail::JobState>& st) {
        if (!st->waited && st.use_count() == 1 && st->done.load(std::memory_order_acquire)) wait(*st);
        return st->waited;
    });
}
}  // namespace

struct JobAccess {
    static std::shared_ptr<detail::JobState>& state(JobHandle& h) { return h.state_; }
    static const std::shared_ptr<detail::JobState>& state(const JobHandle& h) { return h.state_; }
};

void JobHandle::complete() {
    if (!state_) return;
    wait(*state_);
    if (state_->error) {
        std::exception_ptr e = std::exchange(state_->error, nullptr);
        std::rethrow_exception(e);
    }
}

bool JobHandle::isCompleted() const { return !state_ || state_->done.load(std::memory_order_acquire); }

void JobHandle::completeAll(std::span<JobHandle> handles) {
    for (JobHandle& h : handles)
        if (h.state_) wait(*h.state_);
    for (JobHandle& h : handles) h.complete();
}

namespace JobSystem {

void setSingleThreaded(bool value) { scheduler().singleThreaded = value; }
bool singleThreaded() { return scheduler().singleThreaded; }

void setWorkerCount(int count) {
    Scheduler& s = scheduler();
    std::lock_guard lock(s.mutex);
    for (const auto& st : s.outstanding) wait(*st);
    s.outstanding.clear();
    s.workers = std::clamp(count, 0, 256);
    if (s.arena) {
        s.arena->terminate();
        s.arena.reset();
    }
}

int workerCount() {
    Scheduler& s = scheduler();
    std::lock_guard lock(s.mutex);
    return s.get().max_concurrency();
}

bool insideJob() { return gInsideJob; }

namespace detail {
JobHandle scheduleFunction(std::function<void()> work) {
    JobHandle handle;
    auto& state = JobAccess::state(handle);
    state = std::make_shared<engine::detail::JobState>();
    state->work = std::move(work);
    Scheduler& s = scheduler();
    if (s.singleThreaded || gInsideJob) {
        // Nested jobs run in place: a job may not wait on the pool it runs in.
        runWork(*state);
        state->done.store(true, std::memory_order_release);
        return handle;
    }
    engine::detail::JobState* raw = state.get();
    std::lock_guard lock(s.mutex);
    prune(s);
    s.outstanding.push_back(state);
    s.get().execute([raw] {
        tbb::task_handle task = raw->group.defer([raw] {
            ENGINE_TSAN_ACQUIRE(&gHandOver);
            ENGINE_TSAN_ACQUIRE(raw);
            runWork(*raw);
            ENGINE_TSAN_RELEASE(raw);
            raw->done.store(true, std::memory_order_release);
        });
        ENGINE_TSAN_RELEASE(raw);
        ENGINE_TSAN_RELEASE(&gHandOver);
        raw->group.run(std::move(task));
    });
    return handle;
}
}  // namespace detail
}  // namespace JobSystem

}  // namespace engine
