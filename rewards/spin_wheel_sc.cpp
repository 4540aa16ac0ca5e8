#include "rewards/spin_wheel_sc.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace th {

namespace {

float wrap360(float a) {
    float w = std::fmod(a, 360.0f);
    return w < 0 ? w + 360.0f : w;
}

}  // namespace

float SpinWheelSC::restAngle(int32_t sector) { return wrap360(static_cast<float>(sector) * 360.0f / kSectors); }

int32_t SpinWheelSC::drawnSector() const {
    if (!Animator.bound()) return -1;
    // Asked every fixed tick: the flag names are made once.
    static const std::array<std::string, kSectors> kFlags = [] {
        std::array<std::string, kSectors> names;
        for (int32_t k = 0; k < kSectors; ++k) names[static_cast<size_t>(k)] = "Prize" + std::to_string(k);
        return names;
    }();
    for (int32_t k = 0; k < kSectors; ++k)
        if (Animator.getBool(kFlags[static_cast<size_t>(k)])) return k;
    return -1;
}

void SpinWheelSC::FixedUpdate(double now) {
    if (!Wheel.bound()) return;
    if (!placed_) {
        angle_ = wrap360(Wheel.eulerAngles().z);
        placed_ = true;
    }
    const int32_t drawn = drawnSector();
    if (drawn != turning_) {
        if (turning_ >= 0) {
            // The flag went off (or moved on): rest exactly on the sector that was drawn, even if
            // the last tick fell a hair before the end of the turn.
            angle_ = wrap360(to_);
            Wheel.setEulerAngles({0, 0, angle_});
        }
        turning_ = drawn;
        if (drawn >= 0) {
            // Decreasing z turns the wheel clockwise on screen; the whole turns come first.
            from_ = angle_;
            const float back = wrap360(from_ - restAngle(drawn));
            to_ = from_ - back - 360.0f * static_cast<float>(std::max(Turns, 0));
            start_ = now;
        }
    }
    if (turning_ < 0) return;
    const double span = Seconds > 0 ? static_cast<double>(Seconds) : 1e-6;
    const float t = static_cast<float>(std::clamp((now - start_) / span, 0.0, 1.0));
    // Ease out (cubic): fast at first, settling gently onto the sector.
    const float k = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    angle_ = from_ + (to_ - from_) * k;
    Wheel.setEulerAngles({0, 0, angle_});
}

}  // namespace th
