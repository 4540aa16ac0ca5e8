// The coin and gem prize windows. A coin prize is credited when its window closes; until then
// the window keeps it in an amount of its own (MoneyPrizeKoef) and owes it in the store, so that
// a game ended with the window open loses nothing the player already earned or paid for, and a
// prize offered by another window meanwhile (MoneyKoef is shared) cannot change what this one pays.
#include "core/display.hpp"
#include "core/main_script.hpp"
#include "core/owed.hpp"
#include "platform/math.hpp"

namespace th {

void MainScript::OpenMoneyPrizeMenu() {
    // A prize offered while the window still shows one is added to it: one take pays both.
    const bool open = MoneyPrizeMenuAnimator.getBool("Active");
    MoneyPrizeKoef = open ? saturatingAdd(MoneyPrizeKoef, MoneyKoef) : MoneyKoef;
    MoneyPrizeText.setText(shortCoinText(MoneyPrizeKoef));
    MoneyPrizeMenuAnimator.setBool("Active", true);
    owe(owed::kMoneyPrize, MoneyPrizeKoef);
    flushStore();
}

void MainScript::MoneyPrizeVoid() {
    OpenMoneyPrizeMenu();
    if (sound()) RewardSound.play();
}

void MainScript::MoneyPrizeMenuClose() {
    // A second press of the button before the window is gone must not pay twice. The level-up
    // window is left alone: its doubled or tripled reward closed it already, and one still open
    // (this prize came from another window) pays its own reward when it is taken.
    if (!MoneyPrizeMenuAnimator.getBool("Active")) return;
    MoneyPrizeMenuAnimator.setBool("Active", false);
    payCoins(MoneyPrizeKoef);
    MoneyPrizeKoef = 0;
    // The balance and the end of the pending prize reach storage in the same flush.
    settle(owed::kMoneyPrize);
    flushStore();
    ReopenRuletka();
    MoneyTakeAnimVoid();
    if (sound()) CoinsTakeSound.play();
    InterstitialRule();
}

// The prize windows reopen the wheel when it was in use before they opened.
void MainScript::ReopenRuletka() {
    // Not over the wheel's own win window, still showing a prize (this one came from elsewhere).
    if (!RuletkaActiveBool || RuletkaWinMenuAnimator.getBool("Active")) return;
    RuletkaMenuAnimator.setBool("Active", true);
    if (sound()) WindowSound.play();
}

void MainScript::OpenPremMoneyPrizeMenu(const std::string& text) {
    PremMoneyPrizeText.setText(text);
    PremMoneyPrizeMenuAnimator.setBool("Active", true);
}

void MainScript::PremMoneyPrizeMenuClose() {
    if (!PremMoneyPrizeMenuAnimator.getBool("Active")) return;
    PremMoneyPrizeMenuAnimator.setBool("Active", false);
    PremMoneyToString();
    ReopenRuletka();
    AlmazTakeAnimVoid();
    if (sound()) AlmazTakeSound.play();
    InterstitialRule();
}

}  // namespace th
