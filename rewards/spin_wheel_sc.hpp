#pragma once
// The prize wheel's turning: the animation behind the wheel's "Prize0" .. "Prize11" flags. While
// a flag is on, the wheel turns a few whole turns and eases out onto that sector within
// `Seconds`; when the flag goes off it rests on the sector, and the next spin starts from there.
// Sector k sits k × 30 degrees round the wheel from the pointer, clockwise on screen.
#include <cstdint>

#include "platform/fields.hpp"
#include "platform/view.hpp"

#define TH_SPIN_WHEEL_SC_FIELDS(X) \
    X(AnimatorRef, Animator, {})   \
    X(TransformRef, Wheel, {})     \
    X(float, Seconds, 4.5f)        \
    X(int32_t, Turns, 4)

namespace th {

class SpinWheelSC {
public:
    static constexpr int32_t kSectors = 12;

    TH_SPIN_WHEEL_SC_FIELDS(TH_FIELD_MEMBER)

    // `now`: the game time of this fixed tick.
    void FixedUpdate(double now);
    // The sector whose flag is on, or -1.
    int32_t drawnSector() const;
    // The wheel's angle about z (degrees) that puts sector k under the pointer, in [0, 360).
    static float restAngle(int32_t sector);

    TH_REFLECT_FIELDS(TH_SPIN_WHEEL_SC_FIELDS(TH_FIELD_VISIT))

private:
    int32_t turning_ = -1;  // the sector being turned to, -1 at rest
    double start_ = 0;
    float from_ = 0;
    float to_ = 0;
    float angle_ = 0;
    bool placed_ = false;  // angle_ read from the scene once
};

}  // namespace th
