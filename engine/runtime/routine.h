#pragma once
// Resumable routines: C++20 coroutines that wait on the frame loop.
//
//   engine::Routine Door::Swing() {
//       co_await engine::Wait::seconds(0.5f);   // scaled time
//       co_await engine::Wait::frame();         // the next frame
//       co_await OtherRoutine();                 // runs a nested routine to its end
//   }
//   startRoutine(Swing());
//
// Starting a routine runs its first step at once, inside the start call. A routine belongs to the
// behaviour that started it: it ends, without running further, when that behaviour or its object is
// destroyed or its object is deactivated. Stopping a routine takes effect at its next wait; a routine
// stopped while it waits never resumes.

#include <coroutine>
#include <cstdint>
#include <exception>

namespace engine {

class ScriptBehaviour;

// What a routine waits for. A value type, so it can be stored and shared ("a wait object").
struct Wait {
    enum class Kind : uint8_t { Frame, Seconds, FixedStep, EndOfFrame };
    Kind kind = Kind::Frame;
    float duration = 0.0f;

    static Wait frame() { return {Kind::Frame, 0.0f}; }
    static Wait seconds(float s) { return {Kind::Seconds, s}; }
    static Wait fixedStep() { return {Kind::FixedStep, 0.0f}; }
    static Wait endOfFrame() { return {Kind::EndOfFrame, 0.0f}; }

    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        suspendFor(h.promise().slot);
    }
    void await_resume() const noexcept {}

private:
    void suspendFor(uint32_t slot) const;
};

// Identifies a started routine; reads as not running once it has ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool running() const;
    explicit operator bool() const { return running(); }
    bool operator==(const RoutineHandle&) const = default;

    // Waiting for a routine resumes when it ends (or is stopped).
    bool await_ready() const noexcept { return !running(); }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) const {
        return awaitFrom(h.promise().slot);
    }
    void await_resume() const noexcept {}

private:
    friend struct RoutineAccess;
    bool awaitFrom(uint32_t waiterSlot) const;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

class Routine {
public:
    struct promise_type {
        uint32_t slot = 0;  // scheduler slot once started
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine that was never started starts it as a nested routine of the same owner and
    // resumes the caller when it ends.
    struct NestedAwaiter {
        Handle child;
        RoutineHandle started;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && noexcept {
        Handle h = h_;
        h_ = {};
        return {h, {}};
    }

    static Routine adopt(Handle h) noexcept { return Routine(h); }
    Handle release() noexcept {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

}  // namespace engine
