// The routine scheduler. Each started routine owns a slot; waits put the slot on the list of the
// phase that resumes it, or for waits of seconds into a timer queue ordered by the time they are due.
// Lists and the queue hold (slot, generation) pairs, so a routine that was stopped while listed is
// simply skipped (and the queue sheds such entries once they are half of it). Waits carry the order
// in which they were made, and the routines due in a phase resume in that order.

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
        links_.emplace_back();
    }
    RoutineEntry& e = entries_[slot];
    e.coro = coro;
    links_[slot].owner.reset(&owner);
    e.live = true;
    e.running = false;
    e.killed = false;
    links_[slot].waiters.clear();
    coro.promise().slot = slot;
    return RoutineAccess::make(slot, e.generation);
}

void RoutineScheduler::runFirstStep(const RoutineHandle& h) {
    if (running(RoutineAccess::slot(h), RoutineAccess::generation(h))) resume(RoutineAccess::slot(h));
}

bool RoutineScheduler::startNested(uint32_t parentSlot, Routine::Handle child) {
    if (parentSlot >= entries_.size() || !entries_[parentSlot].live || !links_[parentSlot].owner) {
        child.destroy();
        return false;
    }
    ScriptBehaviour& owner = *links_[parentSlot].owner;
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
    e.registeredFrame = s.frameCount;
    const Pending p{slot, e.generation, nextOrder_++};
    switch (wait.kind) {
        case Wait::Kind::Frame: frameWaiters_.push_back(p); break;
        case Wait::Kind::Seconds:
            e.timed = true;
            timers_.push_back({s.time + static_cast<double>(wait.duration), p, s.frameCount});
            std::push_heap(timers_.begin(), timers_.end(), LaterTimer{});
            break;
        case Wait::Kind::FixedStep: fixedWaiters_.push_back(p); break;
        case Wait::Kind::EndOfFrame: endWaiters_.push_back(p); break;
    }
}

void RoutineScheduler::waitFrame(uint32_t slot) {
    RoutineEntry& e = entries_[slot];
    e.waitKind = Wait::Kind::Frame;
    e.registeredFrame = state().frameCount;
    frameWaiters_.push_back({slot, e.generation, nextOrder_++});
}

bool RoutineScheduler::awaitRoutine(uint32_t waiterSlot, uint32_t slot, uint32_t generation) {
    if (!running(slot, generation) || waiterSlot >= entries_.size()) return false;
    links_[slot].waiters.push_back({waiterSlot, entries_[waiterSlot].generation});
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
            const Ref<ScriptBehaviour>& owner = links_[slot].owner;
            Log::error((owner ? owner->classInfo().name : std::string("?")) + " routine raised: " + ex.what());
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
    std::vector<Pending> waiters = std::move(links_[slot].waiters);
    links_[slot].waiters.clear();
    e.coro = {};
    e.live = false;
    e.killed = false;
    if (e.timed) {
        e.timed = false;
        ++staleTimers_;
    }
    links_[slot].owner.reset();
    if (++e.generation == 0) e.generation = 1;
    free_.push_back(slot);
    if (coro) coro.destroy();
    for (const Pending& w : waiters) {
        if (!current(w)) continue;
        if (finished) {
            resume(w.slot);
        } else {
            // The awaited routine was stopped: the waiter goes on in the next frame's routine phase.
            waitFrame(w.slot);
        }
    }
    if (staleTimers_ > 64 && staleTimers_ * 2 > timers_.size()) dropStaleTimers();
}

void RoutineScheduler::dropStaleTimers() {
    std::erase_if(timers_, [this](const Timer& t) { return !current(t.wait); });
    std::make_heap(timers_.begin(), timers_.end(), LaterTimer{});
    staleTimers_ = 0;
}

void RoutineScheduler::resumeUpdate() {
    const RuntimeState& s = state();
    const int frame = s.frameCount;
    // The timers due now, in the order their waits were made. One made in this frame waits for the next.
    due_.clear();
    while (!timers_.empty() && s.time + 1e-7 >= timers_.front().resumeAt) {
        std::pop_heap(timers_.begin(), timers_.end(), LaterTimer{});
        const Timer t = timers_.back();
        timers_.pop_back();
        if (!current(t.wait)) {
            if (staleTimers_ > 0) --staleTimers_;
            continue;
        }
        if (t.registeredFrame < frame) due_.push_back(t);
        else notYet_.push_back(t);
    }
    for (const Timer& t : notYet_) {
        timers_.push_back(t);
        std::push_heap(timers_.begin(), timers_.end(), LaterTimer{});
    }
    notYet_.clear();
    std::sort(due_.begin(), due_.end(), [](const Timer& a, const Timer& b) { return a.wait.order < b.wait.order; });
    for (const Timer& t : due_) entries_[t.wait.slot].timed = false;

    // Merge them with the frame waits, which are in that order already. Waits made meanwhile are
    // for later frames.
    batch_.swap(frameWaiters_);
    size_t f = 0, d = 0;
    while (f < batch_.size() || d < due_.size()) {
        if (d == due_.size() || (f < batch_.size() && batch_[f].order < due_[d].wait.order)) {
            const Pending p = batch_[f++];
            if (!current(p)) continue;
            if (frame > entries_[p.slot].registeredFrame) resume(p.slot);
            else keep_.push_back(p);
        } else {
            const Pending p = due_[d++].wait;
            if (current(p)) resume(p.slot);
        }
    }
    keep_.insert(keep_.end(), frameWaiters_.begin(), frameWaiters_.end());
    frameWaiters_.swap(keep_);
    keep_.clear();
    batch_.clear();
}

void RoutineScheduler::resumeAll(std::vector<Pending>& list, std::vector<Pending>& batch) {
    batch.swap(list);
    for (const Pending& p : batch)
        if (current(p)) resume(p.slot);
    batch.clear();
}

void RoutineScheduler::resumeFixed() { resumeAll(fixedWaiters_, fixedBatch_); }
void RoutineScheduler::resumeEndOfFrame() { resumeAll(endWaiters_, endBatch_); }

void RoutineScheduler::clear() {
    for (RoutineEntry& e : entries_) {
        if (e.coro) e.coro.destroy();
        e = RoutineEntry{};
    }
    entries_.clear();
    links_.clear();
    free_.clear();
    frameWaiters_.clear();
    fixedWaiters_.clear();
    endWaiters_.clear();
    timers_.clear();
    staleTimers_ = 0;
}

size_t RoutineScheduler::liveCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const RoutineEntry& e) { return e.live; }));
}

}  // namespace detail
}  // namespace engine
