// Double income: the window with its free, ad and gem offers, the prize window that adds the
// seconds, and the timer text. The income tick counts the seconds down.
#include "core/main_script.hpp"
#include "core/owed.hpp"
#include "platform/formats.hpp"
#include "platform/math.hpp"
#include "rewards/prize_texts.hpp"

namespace th {

void MainScript::DoubleMoneyMenuOpen() {
    StopAllBuild();
    DoubleMoneyMenuAnimator.setBool("Active", true);
    DoubleMoneButton_Animator.setActive(false);
    if (FreeDM > 0) {
        FreeDMPanel.setActive(true);
        TH_START(routines_, StrelkaDoubleMenuIE);
    }
    if (sound()) {
        TapSound.play();
        WindowSound.play();
    }
}

Routine MainScript::StrelkaDoubleMenuIE() {
    // The arrow appears once the window has finished opening.
    StrelkaDoubleMenu.setActive(false);
    co_await wait(0.583);
    StrelkaDoubleMenu.setActive(true);
    TH_STOP(routines_, StrelkaDoubleMenuIE);
}

void MainScript::OpenDoubleMoneyPrizeMenu() {
    // Seconds offered while the window still shows some are added to them: one take adds both.
    const bool open = DoubleMoneyPrizeMenuAnimator.getBool("Active");
    DoubleMoneyPrizeInt = open ? saturatingAdd(DoubleMoneyPrizeInt, DM_Koef) : DM_Koef;
    DoubleMoneyPrizeMenuAnimator.setBool("Active", true);
    DoubleMoneyPrizeText.setText(rewards::doubleIncomeText(*this, DoubleMoneyPrizeInt));
    // The seconds are owed from now on: they reach storage in the flush that saves what bought
    // them (gems, the free offer, a day's mark), so a kill before the close loses neither.
    owe(owed::kDoubleMoneyPrize, DoubleMoneyPrizeInt);
    flushStore();
}

void MainScript::DoubleMoneyFree() {
    // Its button lies in FreeDMPanel, which shows only while the free offer is left; a second
    // press before the window is gone must not open a second prize.
    if (FreeDM <= 0 || !DoubleMoneyMenuAnimator.getBool("Active")) return;
    FreeDM = 0;
    FreeDMPanel.setActive(false);
    TH_SAVE(FreeDM);
    DM_Koef = 60;
    DoubleMoneyMenuAnimator.setBool("Active", false);
    OpenDoubleMoneyPrizeMenu();
    if (sound()) RewardSound.play();
}

void MainScript::DoubleMoneyVoidAds() {
    if (!DoubleMoneyMenuAnimator.getBool("Active")) return;
    AdsString = tagText(RewardTag::DoubleMoneyAds);
    ADS_SC.RewardAdsShow();
}

void MainScript::DoubleMoneyVoidPrem() {
    // A second press after the window closed would take 5 more gems for the same prize.
    if (!DoubleMoneyMenuAnimator.getBool("Active")) return;
    if (PremMoney < 5) {
        Nehvatka_Text.setText(text(Text::NotEnoughGems));
        NehvatkaVoid();
        return;
    }
    DM_Koef = 60;
    DoubleMoneyMenuAnimator.setBool("Active", false);
    PremMoney -= 5;
    TH_SAVE(PremMoney);
    PremMoneyToString();
    OpenDoubleMoneyPrizeMenu();  // flushes the gems spent with the seconds they bought
    if (sound()) RewardSound.play();
}

void MainScript::DoubleMoneyMenuClose() {
    OptimizeVoid();
    DoubleMoneyMenuAnimator.setBool("Active", false);
    if (sound()) TapSound.play();
    InterstitialRule();
}

void MainScript::DoubleMoneyPrizeMenuClose() {
    // A second press of the button before the window is gone must not add the seconds twice.
    if (!DoubleMoneyPrizeMenuAnimator.getBool("Active")) return;
    DoubleMoneyPrizeMenuAnimator.setBool("Active", false);
    paySeconds(DoubleMoneyPrizeInt);
    DoubleMoneyPrizeInt = 0;
    settle(owed::kDoubleMoneyPrize);
    ReopenRuletka();
    if (sound()) RewardSound.play();
    InterstitialRule();
}

void MainScript::DoubleTimeToString() { DoubleTimeText.setText(fmt::hms(DoubleTime)); }

// "DoubleMoneyAds" watched: a minute of double income, through its prize window.
bool MainScript::doubleIncomeAdMinute() {
    if (!DoubleMoneyMenuAnimator.getBool("Active")) return false;
    DM_Koef = 60;
    DoubleMoneyMenuAnimator.setBool("Active", false);
    OpenDoubleMoneyPrizeMenu();
    return true;
}

}  // namespace th
