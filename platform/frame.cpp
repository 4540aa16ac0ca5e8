#include "platform/frame.hpp"

namespace th {

// Frame lengths such as 1/60 s do not add up exactly in binary, so 360 such frames end a hair
// before 6 s. Anything due within this slack of the frame's end runs in this frame, at its own
// due time, so "six seconds of frames" reliably includes what is due at six seconds.
constexpr double kSlack = 1e-7;

void FrameDriver::frame(double dt) {
    if (paused_ || !(dt > 0)) return;
    if (dt > kMaxFrameSeconds) dt = kMaxFrameSeconds;
    frameEnd_ = timeline_->now() + dt;
    for (;;) {
        // Fixed ticks sit on an exact grid counted from zero, so they never drift.
        double fixedDue = static_cast<double>(fixedTicks_ + 1) * fixedStep_;
        double routineDue = 0;
        bool haveRoutine = timeline_->nextDue(routineDue) && routineDue <= frameEnd_ + kSlack;
        bool haveFixed = fixedDue <= frameEnd_ + kSlack;
        if (!haveRoutine && !haveFixed) break;
        if (haveFixed && (!haveRoutine || fixedDue <= routineDue)) {
            timeline_->advanceTo(fixedDue);
            ++fixedTicks_;
            if (onFixedTick) onFixedTick();
        } else {
            timeline_->resumeNext();
        }
    }
    timeline_->advanceTo(frameEnd_);
    ++frames_;
    if (onFrameTick) onFrameTick();
    if (onGui) onGui(static_cast<float>(dt));
}

}  // namespace th
