/*
 * Each fixed tick adds Speed degrees to the rays' z angle.
 */
#include "rewards/window_spin_sc.hpp"

namespace th {

void WindowSpinSC::FixedUpdate() {
    if (!Luchi.bound()) return;
    Luchi.setEulerAngles({0, 0, Luchi.eulerAngles().z + Speed});
}

}  // namespace th
