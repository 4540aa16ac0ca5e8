#include "platform/frame.hpp"

namespace th {

void FrameDriver::frame(double dt) {
    if (paused_ || !(dt > 0)) return;
    frameEnd_ = timeline_->now() + dt;
    for (;;) {
        // Fixed ticks sit on an exact grid counted from zero, so they never drift.
        double fixedDue = static_cast<double>(fixedTicks_ + 1) * fixedStep_;
        double routineDue = 0;
        bool haveRoutine = timeline_->nextDue(routineDue) && routineDue <= frameEnd_;
        bool haveFixed = fixedDue <= frameEnd_ + 1e-9;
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
