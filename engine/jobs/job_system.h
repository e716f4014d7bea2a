#pragma once
// Jobs: work handed to worker threads (oneTBB underneath) and waited for on the main thread.
//
// A job is a value with `void execute()`. schedule() copies it and starts it on a worker; complete()
// on its handle waits for it. A batch is scheduled job by job and waited for together with
// JobHandle::completeAll. A job reads only what it was handed (native collections are handles, so
// copying one into a job shares its data) and writes only its own output; the main thread touches
// neither until the job is complete. A job must not touch scene objects, assets or the log.
//
// Single-threaded mode (for deterministic tests) runs every job inside schedule(), on the caller's
// thread, so the results can be compared with the threaded ones.
//
// An exception thrown by a job is rethrown by the complete() or completeAll() that waits for it.

#include <functional>
#include <memory>
#include <span>
#include <utility>

#include "engine/jobs/native_array.h"

namespace engine {

namespace detail {
struct JobState;
}

class JobHandle {
public:
    // An empty handle: complete at once.
    JobHandle() = default;

    // Waits for the job (the calling thread helps with queued jobs meanwhile). Completing a handle
    // twice, or an empty one, returns at once.
    void complete();
    bool isCompleted() const;
    static void completeAll(std::span<JobHandle> handles);
    static void completeAll(NativeArray<JobHandle>& handles) { completeAll(handles.asSpan()); }

private:
    friend struct JobAccess;
    std::shared_ptr<detail::JobState> state_;
};

namespace JobSystem {
// Runs every job inside schedule() on the caller's thread while set.
void setSingleThreaded(bool singleThreaded);
bool singleThreaded();
// Threads that may run jobs at once, the scheduling thread included; 0 restores the machine's
// default. Waits for running jobs first. [Limit: 0..256]
void setWorkerCount(int count);
int workerCount();
// True on a thread while it runs a job's execute().
bool insideJob();

namespace detail {
JobHandle scheduleFunction(std::function<void()> work);
}
}  // namespace JobSystem

template <class Job>
    requires requires(Job j) { j.execute(); }
JobHandle schedule(Job job) {
    return JobSystem::detail::scheduleFunction([job = std::move(job)]() mutable { job.execute(); });
}

// Runs a job at once on the calling thread.
template <class Job>
    requires requires(Job j) { j.execute(); }
void run(Job job) {
    job.execute();
}

}  // namespace engine
