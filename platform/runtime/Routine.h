#pragma once
// Routines: C++20 coroutines resumed by the world's frame loop.
//
//   Routine Blink() {
//       co_await Seconds(0.5f);      // scaled time
//       co_await RealSeconds(1.0f);  // unscaled time, runs while timeScale is 0
//       co_await NextFrame();
//       co_await Until([&] { return ready; });
//       co_await EndOfFrame();       // after LateUpdate of this frame
//       co_await NextFixedStep();    // after the next physics step
//       co_await Other();            // runs a nested routine to its end
//       int v = co_await Await(std::move(future));  // polled once a frame
//   }
//
// A routine belongs to a component (Component::StartCoroutine); it stops when stopped by handle, when its
// owner is destroyed or its object deactivated. Starting runs it at once up to its first wait.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>

class World;
class Component;

enum class RoutineWait { None, Frame, Seconds, RealSeconds, EndOfFrame, FixedStep, Until, Child };

class Routine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        double until = 0.0;
        std::function<bool()> predicate;
        uint64_t childId = 0;
        std::exception_ptr error;
        // Nested routine handed to the scheduler by co_await Routine.
        std::coroutine_handle<promise_type> pendingChild;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // co_await another routine: it is started as a child and this one waits for its end.
        auto await_transform(Routine&& child);
        template <class A>
        A&& await_transform(A&& awaiter) {
            return std::forward<A>(awaiter);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = o.handle;
            o.handle = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }
    Handle Release() {
        Handle h = handle;
        handle = nullptr;
        return h;
    }
    bool Valid() const { return static_cast<bool>(handle); }

private:
    Handle handle;
};

struct ChildAwaiter {
    Routine::Handle child;
    bool await_ready() const noexcept { return !child; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = RoutineWait::Child;
        h.promise().pendingChild = child;
    }
    void await_resume() const noexcept {}
};

inline auto Routine::promise_type::await_transform(Routine&& child) {
    return ChildAwaiter{child.Release()};
}

namespace routine_detail {
double ScaledNow();
double UnscaledNow();
}  // namespace routine_detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = RoutineWait::Frame; }
    void await_resume() const noexcept {}
};

struct Seconds {
    float seconds;
    explicit Seconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = RoutineWait::Seconds;
        h.promise().until = routine_detail::ScaledNow() + seconds;
    }
    void await_resume() const noexcept {}
};

struct RealSeconds {
    float seconds;
    explicit RealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = RoutineWait::RealSeconds;
        h.promise().until = routine_detail::UnscaledNow() + seconds;
    }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = RoutineWait::EndOfFrame; }
    void await_resume() const noexcept {}
};

struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = RoutineWait::FixedStep; }
    void await_resume() const noexcept {}
};

// Waits at least one frame, then until the predicate holds (checked once a frame).
struct Until {
    std::function<bool()> predicate;
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = RoutineWait::Until;
        h.promise().predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

// Waits for an asynchronous result, polled once a frame; resumes with its value (or rethrows its error).
template <class T>
struct FutureAwaiter {
    std::shared_ptr<std::future<T>> future;
    bool await_ready() const {
        return future->wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    void await_suspend(Routine::Handle h) {
        auto f = future;
        h.promise().wait = RoutineWait::Until;
        h.promise().predicate = [f] {
            return f->wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        };
    }
    T await_resume() { return future->get(); }
};

template <class T>
FutureAwaiter<T> Await(std::future<T>&& f) {
    return FutureAwaiter<T>{std::make_shared<std::future<T>>(std::move(f))};
}

// Names a running routine so that it can be stopped; empty when nothing was started.
struct RoutineHandle {
    uint64_t id = 0;
    World* world = nullptr;
    explicit operator bool() const { return id != 0; }
    bool IsRunning() const;
    void Stop();
    bool operator==(const RoutineHandle&) const = default;
};
