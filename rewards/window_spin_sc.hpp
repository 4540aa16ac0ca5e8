#pragma once
// Rays behind a window, turning slowly about their own z axis; a decoration that changes no
// game state. The scene decides which windows carry one.
#include "platform/fields.hpp"
#include "platform/view.hpp"

#define TH_WINDOW_SPIN_SC_FIELDS(X) \
    X(TransformRef, Luchi, {})      \
    X(float, Speed, -0.1f)

namespace th {

class WindowSpinSC {
public:
    TH_WINDOW_SPIN_SC_FIELDS(TH_FIELD_MEMBER)

    void FixedUpdate();

    TH_REFLECT_FIELDS(TH_WINDOW_SPIN_SC_FIELDS(TH_FIELD_VISIT))
};

}  // namespace th
