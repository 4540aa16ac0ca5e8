#pragma once
// The rays behind four menu buttons, turning slowly about their own z axis.
#include "platform/fields.hpp"
#include "platform/view.hpp"

// The fields of the rays behind four menu buttons.
#define TH_UI_ANIM_SC_FIELDS(X)                  \
    X(TransformRef, Lucji_Button_Obmen, {})      \
    X(TransformRef, Lucji2_Button_Ruletka, {})   \
    X(TransformRef, Lucji3_Button_x2, {})        \
    X(TransformRef, Lucji4_Button_AlmazPrem, {}) \
    X(float, Speed, -0.1f)

namespace th {

class UiAnimSC {
public:
    TH_UI_ANIM_SC_FIELDS(TH_FIELD_MEMBER)

    void FixedUpdate();

    TH_REFLECT_FIELDS(TH_UI_ANIM_SC_FIELDS(TH_FIELD_VISIT))
};

}  // namespace th
