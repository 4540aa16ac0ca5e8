// The finished-house moment: a celebration over the scene and a fanfare when the last group of
// a house is complete, beside the completion banner and whatever window the build opens.
#include "core/main_script.hpp"

namespace th {

namespace {

// Long enough to be seen under a level-up window that may open at the same build.
constexpr double kHouseDoneSeconds = 4.0;

}  // namespace

void MainScript::HouseDoneVoid(int32_t house) {
    HouseDoneText.setText(house == 0 ? text(Text::FirstHouseBuilt) : text(Text::SecondHouseBuilt));
    TH_STOP(routines_, HouseDoneIE);
    TH_START(routines_, HouseDoneIE);
    if (sound()) HouseDoneSound.play();
}

Routine MainScript::HouseDoneIE() {
    HouseDonePanel.setActive(true);
    co_await wait(kHouseDoneSeconds);
    HouseDonePanel.setActive(false);
    TH_STOP(routines_, HouseDoneIE);
}

}  // namespace th
