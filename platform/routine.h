#pragma once
// Timed routines: C++20 coroutines owned by the component they run on. A routine returned by an
// operation does not run until it is started; starting it runs it at once up to its first wait. The
// engine's scheduler resumes it in the routine phase of a frame once its wait is over.
//
//   eng::Routine GameManager::Lose() {
//       ...
//       co_await eng::WaitSeconds{0.3f};
//       ...
//   }
//   StartRoutine(GameManager::_instance->Lose());

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace eng {

class Component;
class Scheduler;

struct WaitSeconds { // game (scaled) seconds
    float seconds;
};
struct WaitRealSeconds { // real seconds, whatever the time scale
    float seconds;
};
struct NextFrame {};
struct WaitUntil { // checked once a frame
    std::function<bool()> condition;
};

// How a routine stands: never started (an empty handle), running, returned from its body, or
// stopped before that (stopped by its component, its object deactivated or destroyed, its engine gone).
enum class RoutineState : uint8_t { None, Running, Finished, Stopped };

// What a routine's handles read; the scheduler writes it as the routine ends.
struct RoutineStatus {
    uint64_t id = 0;
    RoutineState state = RoutineState::Running;
};

// Names a started routine; awaiting it waits for its end. It stays readable after the routine and its
// engine are gone.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<const RoutineStatus> status) : status_(std::move(status)) {}
    RoutineState state() const { return status_ ? status_->state : RoutineState::None; }
    bool running() const { return state() == RoutineState::Running; }
    bool finished() const { return state() == RoutineState::Finished; }
    bool stopped() const { return state() == RoutineState::Stopped; }
    uint64_t id() const { return status_ ? status_->id : 0; }

private:
    std::shared_ptr<const RoutineStatus> status_;
};

enum class WaitKind : uint8_t { None, Frame, GameSeconds, RealSeconds, Until, Routine };

struct WaitState {
    WaitKind kind = WaitKind::None;
    int64_t beganFrame = 0;
    double beganAt = 0; // game or real time when the wait began
    double seconds = 0;
    RoutineHandle routine;
    std::function<bool()> condition;
};

class Routine;

namespace detail {
void beginWait(Scheduler& scheduler, WaitState& w, WaitKind kind, double seconds);
// Starts `child` on the component that runs routine `parent`.
RoutineHandle startNested(Scheduler& scheduler, uint64_t parent, Routine&& child);
} // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type {
        WaitState wait;
        Scheduler* scheduler = nullptr; // set when the routine is started, before it first runs
        uint64_t id = 0;

        // A routine's frame comes from those of ended routines of the same size: a routine started
        // in a game's frame allocates nothing once one of its size has run.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        struct Suspend {
            bool ready = false;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        // NOLINTBEGIN(clang-analyzer-core.CallAndMessage): the analyzer does not follow the promise
        // into a started coroutine, where the scheduler is always set
        Suspend await_transform(WaitSeconds w) {
            detail::beginWait(*scheduler, wait, WaitKind::GameSeconds, w.seconds);
            return {};
        }
        Suspend await_transform(WaitRealSeconds w) {
            detail::beginWait(*scheduler, wait, WaitKind::RealSeconds, w.seconds);
            return {};
        }
        Suspend await_transform(NextFrame) {
            detail::beginWait(*scheduler, wait, WaitKind::Frame, 0);
            return {};
        }
        Suspend await_transform(WaitUntil w) {
            detail::beginWait(*scheduler, wait, WaitKind::Until, 0);
            wait.condition = std::move(w.condition);
            return {};
        }
        Suspend await_transform(RoutineHandle h) {
            if (!h.running()) {
                return {true};
            }
            detail::beginWait(*scheduler, wait, WaitKind::Routine, 0);
            wait.routine = std::move(h);
            return {};
        }
        Suspend await_transform(Routine&& child) {
            return await_transform(detail::startNested(*scheduler, id, std::move(child)));
        }
        // NOLINTEND(clang-analyzer-core.CallAndMessage)
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_{};
};

} // namespace eng
