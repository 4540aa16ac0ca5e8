// Vibration, as the player's setting allows.
#include "core/app.hpp"
#include "core/main_script.hpp"

namespace th {

void MainScript::PlayVibration() {
    if (Vibr == 1) app().platform().haptics->vibrateShort();
}

}  // namespace th
