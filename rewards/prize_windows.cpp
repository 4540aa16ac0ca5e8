// The coin and gem prize windows. A coin prize is credited when its window closes; until then
// it waits in MoneyKoef and, so that a game ended with the window open loses nothing the player
// already earned or paid for, in the store as well (also while the level-up window or the
// wheel's coin face shows it).
#include "core/display.hpp"
#include "core/main_script.hpp"
#include "core/saved.hpp"

namespace th {

void MainScript::OpenMoneyPrizeMenu() {
    MoneyPrizeText.setText(shortCoinText(MoneyKoef));
    MoneyPrizeMenuAnimator.setBool("Active", true);
    store().setFloat(saved::kPendingCoins, MoneyKoef);
    flushStore();
}

void MainScript::MoneyPrizeVoid() {
    OpenMoneyPrizeMenu();
    if (sound()) RewardSound.play();
}

void MainScript::MoneyPrizeMenuClose() {
    // A second press of the button before the window is gone must not pay twice.
    if (!MoneyPrizeMenuAnimator.getBool("Active")) return;
    LvlUpMenuAnimator.setBool("Active", false);
    MoneyPrizeMenuAnimator.setBool("Active", false);
    Money += MoneyKoef;
    TH_SAVE(Money);
    MoneyVidZnKoef = (Money - MoneyVidZn) / fps;
    CostProverkaVoid();
    // The balance and the end of the pending prize reach storage in the same flush.
    store().remove(saved::kPendingCoins);
    flushStore();
    ReopenRuletka();
    MoneyTakeAnimVoid();
    if (sound()) CoinsTakeSound.play();
    InterstitialRule();
}

void MainScript::RecoverMoneyPrize() {
    Store& s = store();
    if (!s.has(saved::kPendingCoins)) return;
    // A damaged (non-finite) amount is dropped rather than credited.
    const float pending = saved::getFloat(s, saved::kPendingCoins, 0);
    s.remove(saved::kPendingCoins);
    Money += pending;
    TH_SAVE(Money);
    flushStore();
}

// The prize windows reopen the wheel when it was in use before they opened.
void MainScript::ReopenRuletka() {
    if (!RuletkaActiveBool) return;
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
