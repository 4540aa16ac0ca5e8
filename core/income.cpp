// The once-a-second income tick and the affordability refresh of the list on screen.
#include "core/main_script.hpp"
#include "core/saved.hpp"
#include "platform/clock.hpp"
#include "platform/math.hpp"

namespace th {

// Pays income once a second while the routine runs and keeps the buttons on screen in step with
// the balance. Each pass waits, credits and saves the coins, refreshes the buttons, then counts
// down the double-income time. The refresh uses ChooseBarInt to pick one house's build or boost
// list.
Routine MainScript::FixedMoneyIe() {
    for (;;) {
        co_await wait(1);
        Money = saturatingAdd(Money, FixedMoney * static_cast<float>(FixedMoneyKoef));
        // Spreads the gap over about a second of frames: 120 coins behind at fps 60 gives 2 per
        // frame.
        MoneyVidZnKoef = (Money - MoneyVidZn) / fps;
        TH_SAVE(Money);
        store().setString(saved::kLastSession, dateTimeText(clock().now()));
        CostProverkaVoid();
        if (DoubleTime >= 1) {
            DoubleTime -= 1;
            TH_SAVE(DoubleTime);
            DoubleTimeToString();
            if (DoubleTime <= 0) {
                DoubleTime = 0;
                TimeDmPanel.setActive(false);
                x2DmPanel.setActive(false);
                x1DmPanel.setActive(true);
                // Must precede FixedMoneyToString, which multiplies by it; otherwise the label
                // would keep the doubled rate.
                FixedMoneyKoef = 1;
                FixedMoneyToString();
            }
        }
    }
}

namespace {

template <class Group>
void refreshBuildButtons(std::vector<Group>& groups, float money) {
    for (auto& g : groups) {
        // A group may have no buy button, so the pointer is tested before use.
        if (!g.Buy_Button) continue;
        if (money < static_cast<float>(g.Cost)) g.Buy_Button->DisabledVoid();
        else g.Buy_Button->EnabledVoid();
    }
}

template <class Group>
void refreshBoostButtons(std::vector<Group>& groups, float money) {
    // From BoostInt 5 on, the button stays open whatever the balance.
    for (auto& g : groups)
        g.BoostUpgradeButton.setInteractable(g.BoostInt >= 5 || money >= static_cast<float>(g.BoostCost));
}

}  // namespace

void MainScript::CostProverkaVoid() {
    switch (ChooseBarInt) {
        case 0: refreshBuildButtons(Build_1_Class_Box, Money); break;
        case 1:
            refreshBoostButtons(Build_1_Class_Box, Money);
            BoostButtonsCostProverkaVoid();
            break;
        case 2: refreshBuildButtons(Build_2_Class_Box, Money); break;
        case 3:
            refreshBoostButtons(Build_2_Class_Box, Money);
            BoostButtonsCostProverkaVoid();
            break;
        default: break;
    }
}

void MainScript::BoostButtonsCostProverkaVoid() {
    // Once TapCost reaches 1000, price no longer gates this button.
    TapBoostButton.setInteractable(TapCost >= 1000 || Money >= static_cast<float>(CostTapBoost));
    OfflineDohodBoostButton.setInteractable(offlineShareUpgradeOpen(Money));
    OfflineTimeBoostButton.setInteractable(offlineTimeUpgradeOpen(Money));
}

}  // namespace th
