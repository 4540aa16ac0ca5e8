#pragma once
// One frame of the game loop: fixed ticks and routine resumptions that fall due within the
// frame, interleaved in time order (a fixed tick first when both fall on the same instant),
// then the frame tick, then the GUI pass with the frame's duration.
#include <cstdint>
#include <functional>

#include "platform/routines.hpp"

namespace th {

class FrameDriver {
public:
    // The most game time one frame may run: a stalled tab or a huge test speed-up must not make
    // one frame do unbounded work (10 s is 500 fixed ticks, and still 600x speed at 60 fps).
    static constexpr double kMaxFrameSeconds = 10.0;

    explicit FrameDriver(Timeline& timeline, double fixedStep = 0.02) : timeline_(&timeline), fixedStep_(fixedStep) {}

    std::function<void()> onFixedTick;
    std::function<void()> onFrameTick;
    std::function<void(float)> onGui;

    // Runs one frame of `dt` seconds of game time, at most kMaxFrameSeconds. While paused,
    // nothing runs and game time stands still (the app is suspended).
    void frame(double dt);

    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    double fixedStep() const { return fixedStep_; }
    void setFixedStep(double step) { fixedStep_ = step; }
    uint64_t fixedTicks() const { return fixedTicks_; }
    uint64_t frames() const { return frames_; }

private:
    Timeline* timeline_;
    double fixedStep_;
    uint64_t fixedTicks_ = 0;
    uint64_t frames_ = 0;
    double frameEnd_ = 0;  // game time at the end of the last frame, summed without drift
    bool paused_ = false;
};

}  // namespace th
