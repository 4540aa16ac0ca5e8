// The finished-house moment: a celebration over the scene and a fanfare when the last group of
// a house is complete, with a line on what comes next (the second house, the other house's last
// groups, or, once both stand, the boosts) and a pointer at the tab that leads there. The
// completion banner of the same build speaks first: one banner at a time.
#include <algorithm>

#include "core/main_script.hpp"

namespace th {

namespace {

// Long enough to be seen under a level-up window that may open at the same build.
constexpr double kHouseDoneSeconds = 4.0;
// As long as the group-opened banner stays up (OpenGroupIE).
constexpr double kBannerSeconds = 1.5;

template <class Groups>
bool allComplete(const Groups& groups) {
    return !groups.empty() && std::all_of(groups.begin(), groups.end(), [](const auto& g) { return g.complete(); });
}

}  // namespace

void MainScript::HouseDoneVoid(int32_t house) {
    const bool first = allComplete(Build_1_Class_Box);
    const bool second = allComplete(Build_2_Class_Box);
    if (first && second) {
        HouseDoneText.setText(text(Text::BothHousesBuilt));
        HouseDoneNext.setText(text(Text::BothHousesNext));
        BoostGoalHint.setActive(true);
    } else if (house == 0) {
        HouseDoneText.setText(text(Text::FirstHouseBuilt));
        if (BdfAdR == 1) {
            HouseDoneNext.setText(text(Text::FinishHouse2));
        } else {
            HouseDoneNext.setText(text(Text::NextHouse2));
            House2GoalHint.setActive(true);
        }
    } else {
        HouseDoneText.setText(text(Text::SecondHouseBuilt));
        HouseDoneNext.setText(text(Text::FinishHouse1));
    }
    TH_STOP(routines_, HouseDoneIE);
    TH_START(routines_, HouseDoneIE);
    if (sound()) HouseDoneSound.play();
}

Routine MainScript::HouseDoneIE() {
    HouseDonePanel.setActive(true);
    // The completion banner of the same build goes first; the streamers fall meanwhile.
    const bool bannerUp = TH_RUNNING(routines_, OpenGroupIE);
    HouseDoneText.setActive(!bannerUp);
    HouseDoneNext.setActive(!bannerUp);
    if (bannerUp) {
        co_await wait(kBannerSeconds);
        HouseDoneText.setActive(true);
        HouseDoneNext.setActive(true);
    }
    co_await wait(kHouseDoneSeconds);
    HouseDonePanel.setActive(false);
    TH_STOP(routines_, HouseDoneIE);
}

}  // namespace th
