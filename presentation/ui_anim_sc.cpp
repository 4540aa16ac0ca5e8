// The rays behind the menu buttons: a small turn about z on every fixed tick.
#include "presentation/ui_anim_sc.hpp"

namespace th {

void UiAnimSC::FixedUpdate() {
    for (const TransformRef* rays :
         {&Lucji_Button_Obmen, &Lucji2_Button_Ruletka, &Lucji3_Button_x2, &Lucji4_Button_AlmazPrem}) {
        if (!rays->bound()) continue;
        rays->setEulerAngles({0, 0, rays->eulerAngles().z + Speed});
    }
}

}  // namespace th
