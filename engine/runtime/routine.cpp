// The routine scheduler. Each started routine owns a slot; waits put the slot on the list of the
// phase that resumes it. Lists hold (slot, generation) pairs, so a routine that was stopped while
// listed is simply skipped. Resumption order is the order in which the waits were made.

#include <algorithm>

#include "engine/core/log.h"
#include "engine/runtime/detail/runtime_state.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

bool Routine::NestedAwaiter::await_suspend(Handle parent) {
    detail::RuntimeState& s = detail::state();
    return s.routines.startNested(parent.promise().slot, child);
}

void Wait::suspendFor(uint32_t slot) const { detail::state().routines.suspend(slot, *this); }

bool RoutineHandle::running() const {
    detail::RuntimeState* s = detail::stateIfAny();
    return s && s->routines.running(slot_, generation_);
}

bool RoutineHandle::awaitFrom(uint32_t waiterSlot) const {
    return detail::state().routines.awaitRoutine(waiterSlot, slot_, generation_);
}

namespace detail {

RoutineScheduler::~RoutineScheduler() { clear(); }

RoutineHandle RoutineScheduler::prepare(ScriptBehaviour& owner, Routine::Handle coro) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    RoutineEntry& e = entries_[slot];
    e.coro = coro;
    e.owner.reset(&owner);
    e.live = true;
    e.running = false;
    e.killed = false;
    e.waiters.clear();
    coro.promise().slot = slot;
    return RoutineAccess::make(slot, e.generation);
}

void RoutineScheduler::runFirstStep(const RoutineHandle& h) {
    if (running(RoutineAccess::slot(h), RoutineAccess::generation(h))) resume(RoutineAccess::slot(h));
}

bool RoutineScheduler::startNested(uint32_t parentSlot, Routine::Handle child) {
    if (parentSlot >= entries_.size() || !entries_[parentSlot].live || !entries_[parentSlot].owner) {
        child.destroy();
        return false;
    }
    ScriptBehaviour& owner = *entries_[parentSlot].owner;
    const RoutineHandle h = owner.startRoutine(Routine::adopt(child));
    // A child that finished in its first step lets the parent go on at once.
    return awaitRoutine(parentSlot, RoutineAccess::slot(h), RoutineAccess::generation(h));
}

void RoutineScheduler::suspend(uint32_t slot, const Wait& wait) {
    if (slot >= entries_.size()) return;
    RoutineEntry& e = entries_[slot];
    if (!e.live || e.killed) return;
    const RuntimeState& s = state();
    e.waitKind = wait.kind;
    e.resumeAt = s.time + static_cast<double>(wait.duration);
    e.registeredFrame = s.frameCount;
    const Pending p{slot, e.generation};
    switch (wait.kind) {
        case Wait::Kind::Frame:
        case Wait::Kind::Seconds: updateWaiters_.push_back(p); break;
        case Wait::Kind::FixedStep: fixedWaiters_.push_back(p); break;
        case Wait::Kind::EndOfFrame: endWaiters_.push_back(p); break;
    }
}

bool RoutineScheduler::awaitRoutine(uint32_t waiterSlot, uint32_t slot, uint32_t generation) {
    if (!running(slot, generation) || waiterSlot >= entries_.size()) return false;
    entries_[slot].waiters.push_back({waiterSlot, entries_[waiterSlot].generation});
    return true;
}

bool RoutineScheduler::running(uint32_t slot, uint32_t generation) const {
    return slot < entries_.size() && entries_[slot].live && entries_[slot].generation == generation &&
           !entries_[slot].killed;
}

void RoutineScheduler::stop(uint32_t slot, uint32_t generation) {
    if (running(slot, generation)) kill(slot);
}

bool RoutineScheduler::current(const Pending& p) const {
    return p.slot < entries_.size() && entries_[p.slot].live && entries_[p.slot].generation == p.generation &&
           !entries_[p.slot].killed;
}

void RoutineScheduler::resume(uint32_t slot) {
    entries_[slot].running = true;
    Routine::Handle coro = entries_[slot].coro;
    coro.resume();
    // The entry list may have grown while the routine ran; index again.
    RoutineEntry& e = entries_[slot];
    e.running = false;
    if (coro.promise().exception) {
        try {
            std::rethrow_exception(coro.promise().exception);
        } catch (const std::exception& ex) {
            Log::error((e.owner ? e.owner->classInfo().name : std::string("?")) + " routine raised: " + ex.what());
        } catch (...) {
            Log::error("a routine raised an unknown error");
        }
        release(slot, false);
    } else if (e.killed) {
        release(slot, false);
    } else if (coro.done()) {
        release(slot, true);
    }
}

void RoutineScheduler::kill(uint32_t slot) {
    RoutineEntry& e = entries_[slot];
    if (e.running) {
        e.killed = true;  // ends when it next suspends
        return;
    }
    release(slot, false);
}

void RoutineScheduler::release(uint32_t slot, bool finished) {
    RoutineEntry& e = entries_[slot];
    Routine::Handle coro = e.coro;
    std::vector<Pending> waiters = std::move(e.waiters);
    e.waiters.clear();
    e.coro = {};
    e.live = false;
    e.killed = false;
    e.owner.reset();
    if (++e.generation == 0) e.generation = 1;
    free_.push_back(slot);
    if (coro) coro.destroy();
    for (const Pending& w : waiters) {
        if (!current(w)) continue;
        if (finished) {
            resume(w.slot);
        } else {
            // The awaited routine was stopped: the waiter goes on in the next frame's routine phase.
            RoutineEntry& we = entries_[w.slot];
            we.waitKind = Wait::Kind::Frame;
            we.registeredFrame = state().frameCount;
            updateWaiters_.push_back(w);
        }
    }
}

void RoutineScheduler::resumeUpdate() {
    const RuntimeState& s = state();
    std::vector<Pending> batch;
    batch.swap(updateWaiters_);
    std::vector<Pending> keep;
    for (const Pending& p : batch) {
        if (!current(p)) continue;
        const RoutineEntry& e = entries_[p.slot];
        bool due = s.frameCount > e.registeredFrame;
        if (e.waitKind == Wait::Kind::Seconds) due = due && s.time + 1e-7 >= e.resumeAt;
        if (due) resume(p.slot);
        else keep.push_back(p);
    }
    keep.insert(keep.end(), updateWaiters_.begin(), updateWaiters_.end());
    updateWaiters_.swap(keep);
}

void RoutineScheduler::resumeAll(std::vector<Pending>& list) {
    std::vector<Pending> batch;
    batch.swap(list);
    for (const Pending& p : batch)
        if (current(p)) resume(p.slot);
}

void RoutineScheduler::resumeFixed() { resumeAll(fixedWaiters_); }
void RoutineScheduler::resumeEndOfFrame() { resumeAll(endWaiters_); }

void RoutineScheduler::clear() {
    for (RoutineEntry& e : entries_) {
        if (e.coro) e.coro.destroy();
        e = RoutineEntry{};
    }
    entries_.clear();
    free_.clear();
    updateWaiters_.clear();
    fixedWaiters_.clear();
    endWaiters_.clear();
}

size_t RoutineScheduler::liveCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const RoutineEntry& e) { return e.live; }));
}

}  // namespace detail
}  // namespace engine
