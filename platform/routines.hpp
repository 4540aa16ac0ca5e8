#pragma once
// Timed routines: coroutines ticked by game time. A `Timeline` owns the game clock and the
// queue of pending waits of every routine; each owning object keeps a `Routines` set and starts
// and stops its routines by name.
//
//   Routine MainScript::FixedMoneyIe() { for (;;) { co_await wait(1); ... } }
//   TH_START(routines_, FixedMoneyIe);     // routines_.start("FixedMoneyIe", FixedMoneyIe())
//   TH_STOP(routines_, FixedMoneyIe);
//
// The macros name each routine once: the name is the coroutine member's own, spelt by the
// compiler, and a misspelt member fails to compile instead of making a routine `stop` never
// finds. Inside a member function of the owner use TH_START / TH_STOP / TH_RUNNING; elsewhere
// (tests) TH_RUNNING_OF names the owning class.
//
// `start` runs the first step inside the call and adds the routine beside any others of that
// name; `stop` ends all of them, including the caller when a routine stops its own name (it
// then runs on to its next wait or its end, and is never resumed).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/coro.hpp"

namespace th {

class Routines;
struct RoutineEntry;

class Routine {
public:
    struct promise_type {
        RoutineEntry* entry = nullptr;
        Routine get_return_object() { return Routine{coro::coroutine_handle<promise_type>::from_promise(*this)}; }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    Handle handle_{};
};

// co_await wait(seconds): resume at exactly now + seconds of game time.
struct Wait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
inline Wait wait(double seconds) { return Wait{seconds}; }

class Timeline {
public:
    double now() const { return now_; }
    // Due time of the earliest pending wait; false when none is pending.
    bool nextDue(double& due);
    // Sets the clock to the earliest pending due time and resumes that routine.
    void resumeNext();
    // Moves the clock forward (never back) without resuming anything.
    void advanceTo(double t);
    size_t pending() const { return queue_.size(); }

private:
    friend struct Wait;
    friend class Routines;
    struct Item {
        double due;
        uint64_t seq;
        std::shared_ptr<RoutineEntry> entry;
    };
    void schedule(const std::shared_ptr<RoutineEntry>& entry, double due);
    void dropDead();
    std::vector<Item> queue_;  // binary heap, earliest (due, seq) on top
    uint64_t seq_ = 0;
    double now_ = 0;
};

class Routines {
public:
    explicit Routines(Timeline& timeline) : timeline_(&timeline) {}
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;
    ~Routines();

    void start(std::string_view name, Routine routine);
    void stop(std::string_view name);
    void stopAll();
    bool running(std::string_view name) const;
    size_t count(std::string_view name) const;
    size_t count() const;
    // Names of the live routines, in start order (for debugging and the headless dump).
    std::vector<std::string> names() const;
    Timeline& timeline() const { return *timeline_; }

private:
    friend struct Wait;
    friend class Timeline;
    void resume(const std::shared_ptr<RoutineEntry>& entry);
    void finish(RoutineEntry& entry);
    void sweep();

    Timeline* timeline_;
    std::vector<std::shared_ptr<RoutineEntry>> entries_;
};

struct RoutineEntry {
    std::string name;
    Routines* owner = nullptr;
    Routine::Handle handle{};
    bool stopped = false;  // stop() was asked; the frame is destroyed once it is not executing
    bool executing = false;
    bool waiting = false;
};

}  // namespace th

// Starts the member coroutine `member` of the enclosing object under its own name.
#define TH_START(routines, member, ...) (routines).start(#member, member(__VA_ARGS__))
// The enclosing class, for the checks below (only inside its member functions).
#define TH_ROUTINE_OWNER std::remove_cvref_t<decltype(*this)>
#define TH_STOP(routines, member) ((void)sizeof(&TH_ROUTINE_OWNER::member), (routines).stop(#member))
#define TH_RUNNING(routines, member) ((void)sizeof(&TH_ROUTINE_OWNER::member), (routines).running(#member))
// From outside the owner: the routine `member` of class `Owner`.
#define TH_RUNNING_OF(routines, Owner, member) ((void)sizeof(&Owner::member), (routines).running(#member))
