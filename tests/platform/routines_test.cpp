/*
 * Runs coroutines on a simulated timeline and checks when they resume, how they are stopped, and
 * in what order one frame does its work. Each test builds a Timeline with Routines on it and
 * usually a FrameDriver, whose frame calls move game time forward and resume waits that fall due.
 * Routines write to a Log that stamps entries with the timeline's current time, so the tests can
 * check the moment of a step as well as its order.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/frame.hpp"
#include "platform/routines.hpp"

namespace th {
namespace {

struct Log {
    Timeline* timeline;
    std::vector<std::pair<std::string, double>> events;
    // While a wait is being resumed the clock reads its due time, not the end of the frame, and
    // the timing checks rely on that.
    void add(std::string what) { events.emplace_back(std::move(what), timeline->now()); }
};

// Logs before waiting, so three steps with period 1 give a0 at 0, a1 at 1, a2 at 2 and aend at 3.
// The name is taken by value because the coroutine lives on after the call that made it; the log
// is a reference and must still exist whenever the routine resumes.
Routine ticker(Log& log, std::string name, double period, int steps) {
    for (int i = 0; i < steps; ++i) {
        log.add(name + std::to_string(i));
        co_await wait(period);
    }
    log.add(name + "end");
}

TEST(Routines, FirstStepRunsInsideStart) {
    Timeline tl;
    Routines r(tl);
    Log log{&tl, {}};
    // The routine runs up to its first wait before start returns, so a0 is logged with no frame
    // driven.
    r.start("T", ticker(log, "a", 1, 3));
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].first, "a0");
    EXPECT_TRUE(r.running("T"));
}

TEST(Routines, StartAddsBesideRunningOnesAndStopEndsAllOfThatName) {
    Timeline tl;
    Routines r(tl);
    FrameDriver d(tl);
    Log log{&tl, {}};
    r.start("T", ticker(log, "a", 1, 10));
    r.start("T", ticker(log, "b", 1, 10));
    r.start("U", ticker(log, "c", 1, 10));
    EXPECT_EQ(r.count("T"), 2u);
    d.frame(1.0);
    EXPECT_EQ(log.events.size(), 6u);  // a0 b0 c0, then a1 b1 c1 at t = 1
    // Ends both routines of this name at once; their pending waits must not fire in the next
    // frame.
    r.stop("T");
    EXPECT_FALSE(r.running("T"));
    EXPECT_TRUE(r.running("U"));
    log.events.clear();
    d.frame(1.0);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].first, "c2");
}

Routine selfStopping(Log& log, Routines& r) {
    log.add("before");
    co_await wait(0.5);
    log.add("stopping");
    // The name stops counting as running here, but the code after the call still executes. The
    // coroutine ends when it reaches its next wait.
    r.stop("S");
    log.add("after stop, same step");
    co_await wait(0.5);
    log.add("never");
}

TEST(Routines, StopFromInsideEndsTheCallerAtItsNextWait) {
    Timeline tl;
    Routines r(tl);
    FrameDriver d(tl);
    Log log{&tl, {}};
    r.start("S", selfStopping(log, r));
    d.frame(0.5);
    EXPECT_FALSE(r.running("S"));
    d.frame(2.0);
    std::vector<std::string> names;
    for (auto& e : log.events) names.push_back(e.first);
    EXPECT_EQ(names, (std::vector<std::string>{"before", "stopping", "after stop, same step"}));
    // The ended routine must not leave a wait behind in the timeline.
    EXPECT_EQ(tl.pending(), 0u);
}

TEST(Routines, LongFrameResumesEachWaitAtItsDueTimeInOrder) {
    Timeline tl;
    Routines r(tl);
    FrameDriver d(tl);
    Log log{&tl, {}};
    r.start("A", ticker(log, "a", 0.3, 4));  // 0, 0.3, 0.6, 0.9, end at 1.2
    r.start("B", ticker(log, "b", 0.5, 2));  // 0, 0.5, end at 1.0
    // Removes a0 and b0, which ran inside start at time 0.
    log.events.clear();
    d.frame(1.25);  // one long frame spans every wait
    std::vector<std::string> order;
    for (auto& [name, at] : log.events) order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "b1", "a2", "a3", "bend", "aend"}));
    // Each wait is measured from the due time of the one before, so a goes 0.3, 0.6, 0.9, 1.2 even
    // though all of them fall within one frame.
    const double due[] = {0.3, 0.5, 0.6, 0.9, 1.0, 1.2};
    for (size_t i = 0; i < log.events.size(); ++i)
        EXPECT_NEAR(log.events[i].second, due[i], 1e-12) << log.events[i].first;
}

TEST(Routines, OnceASecondTickNeverDriftsWhateverTheFrameRate) {
    for (int fps : {24, 30, 60, 144}) {
        Timeline tl;
        Routines r(tl);
        FrameDriver d(tl);
        Log log{&tl, {}};
        r.start("T", ticker(log, "t", 1, 1000));
        // The extra frame makes sure 100 s is really passed, since adding 1/fps many times can end
        // slightly short. Entry 100 is the one logged after a hundred waits of one second.
        for (int i = 0; i < fps * 100 + 1; ++i) d.frame(1.0 / fps);
        ASSERT_GT(log.events.size(), 100u) << fps;
        EXPECT_NEAR(log.events[100].second, 100.0, 1e-6) << fps;
    }
}

TEST(Routines, PausedDriverHoldsGameTime) {
    Timeline tl;
    Routines r(tl);
    FrameDriver d(tl);
    Log log{&tl, {}};
    r.start("T", ticker(log, "t", 1, 5));
    d.frame(0.5);
    d.setPaused(true);
    // Ten seconds of frames pass, yet the wait keeps the half second it had left.
    for (int i = 0; i < 600; ++i) d.frame(1.0 / 60);
    EXPECT_EQ(log.events.size(), 1u);
    EXPECT_DOUBLE_EQ(tl.now(), 0.5);
    d.setPaused(false);
    d.frame(0.5);
    EXPECT_EQ(log.events.size(), 2u);
}

TEST(FrameDriver, OrdersFixedTicksAndRoutinesThenFrameTickThenGui) {
    Timeline tl;
    Routines r(tl);
    FrameDriver d(tl, 0.02);
    std::vector<std::string> order;
    d.onFixedTick = [&] { order.push_back("fixed@" + std::to_string(static_cast<int>(tl.now() * 1000 + 0.5))); };
    d.onFrameTick = [&] { order.push_back("frame"); };
    d.onGui = [&](float dt) { order.push_back("gui " + std::to_string(static_cast<int>(dt * 1000 + 0.5))); };
    Log log{&tl, {}};
    r.start("T", ticker(log, "t", 0.03, 2));
    // Fixed ticks fall at 20 and 40 ms and the last 10 ms are left over. The routine's wait is due
    // at 30 ms, between them. The frame and gui callbacks then run once, and gui receives the
    // whole frame length.
    d.frame(0.05);
    EXPECT_EQ(order, (std::vector<std::string>{"fixed@20", "fixed@40", "frame", "gui 50"}));
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_NEAR(log.events[1].second, 0.03, 1e-12);
    EXPECT_EQ(d.fixedTicks(), 2u);
}

TEST(FrameDriver, CapsTheGameTimeOfOneFrame) {
    // An infinite frame has to be cut to the cap before any ticks are counted, or the loop over
    // them would have no end.
    for (double dt : {FrameDriver::kMaxFrameSeconds * 1.5, 1e300, std::numeric_limits<double>::infinity()}) {
        Timeline tl;
        Routines r(tl);
        FrameDriver d(tl, 0.02);
        float gui = 0;
        d.onGui = [&](float seen) { gui = seen; };
        Log log{&tl, {}};
        r.start("T", ticker(log, "t", 1, 1000));
        d.frame(dt);
        EXPECT_DOUBLE_EQ(tl.now(), FrameDriver::kMaxFrameSeconds) << dt;
        EXPECT_EQ(d.fixedTicks(), static_cast<uint64_t>(FrameDriver::kMaxFrameSeconds / 0.02 + 0.5)) << dt;
        // One entry from start at time 0, then one for each whole second up to the cap, hence the
        // added one.
        EXPECT_EQ(log.events.size(), static_cast<size_t>(FrameDriver::kMaxFrameSeconds) + 1) << dt;
        EXPECT_FLOAT_EQ(gui, static_cast<float>(FrameDriver::kMaxFrameSeconds)) << dt;
    }
}

}  // namespace
}  // namespace th
