#pragma once
// The rays behind four menu buttons, turning slowly about their own z axis.
#include "platform/view.hpp"

namespace th {

class UiAnimSC {
public:
    TransformRef Lucji_Button_Obmen;
    TransformRef Lucji2_Button_Ruletka;
    TransformRef Lucji3_Button_x2;
    TransformRef Lucji4_Button_AlmazPrem;
    float Speed = -0.1f;

    void FixedUpdate();

    template <class V>
    void reflect(V& v) {
        v("Lucji_Button_Obmen", Lucji_Button_Obmen);
        v("Lucji2_Button_Ruletka", Lucji2_Button_Ruletka);
        v("Lucji3_Button_x2", Lucji3_Button_x2);
        v("Lucji4_Button_AlmazPrem", Lucji4_Button_AlmazPrem);
        v("Speed", Speed);
    }
};

}  // namespace th
