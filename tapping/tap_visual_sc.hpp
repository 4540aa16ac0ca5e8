#pragma once
// The floating label of a tap: it drifts away from the tap button at a speed drawn when it is
// created, at a random size, and removes its node after one second.
#include "core/effect.hpp"
#include "platform/fields.hpp"
#include "platform/random.hpp"
#include "platform/routines.hpp"
#include "platform/view.hpp"

// The ranges the speeds are drawn from, per fixed tick in scene units; the content sets them
// ("components": {"TapVisualSC": {...}}).
#define TH_TAP_VISUAL_SC_SETTINGS(X) \
    X(float, SpeedX_Min, 0)          \
    X(float, SpeedX_Max, 0)          \
    X(float, SpeedY_Min, 0)          \
    X(float, SpeedY_Max, 0)

// The speeds drawn when the label is created.
#define TH_TAP_VISUAL_SC_DRAWN(X) \
    X(float, SpeedY, 0)           \
    X(float, SpeedX, 0)

namespace th {

// The presets alone, so content can be checked at load without a label to animate.
struct TapVisualSettings {
    TH_TAP_VISUAL_SC_SETTINGS(TH_FIELD_MEMBER)
    TH_REFLECT_FIELDS(TH_TAP_VISUAL_SC_SETTINGS(TH_FIELD_VISIT))
};

class TapVisualSC : public Effect {
public:
    explicit TapVisualSC(Timeline& timeline) : routines_(timeline) {}

    TH_TAP_VISUAL_SC_SETTINGS(TH_FIELD_MEMBER)

    // Creation: draws the speeds and the size, then starts the one-second life.
    void Start(Random& random);
    Routine IE();
    void fixedTick() override;

    float speedX() const { return SpeedX; }
    float speedY() const { return SpeedY; }
    Routines& routines() { return routines_; }

    TH_REFLECT_FIELDS(TH_TAP_VISUAL_SC_DRAWN(TH_FIELD_VISIT) TH_TAP_VISUAL_SC_SETTINGS(TH_FIELD_VISIT))
    // Only the settings, for reading them from the content.
    template <class V>
    void reflectSettings(V& v) {
        TH_TAP_VISUAL_SC_SETTINGS(TH_FIELD_VISIT)
    }

private:
    TH_TAP_VISUAL_SC_DRAWN(TH_FIELD_MEMBER)
    Routines routines_;
};

}  // namespace th
