// Offline income: what the houses earned while the game was away, offered once the player is
// back, taken as it is or doubled through a rewarded ad.
#include <algorithm>
#include <cstdint>

#include "core/display.hpp"
#include "core/main_script.hpp"
#include "platform/clock.hpp"
#include "core/saved.hpp"
#include "platform/formats.hpp"

namespace th {

namespace {

constexpr int32_t kShortestPaidAbsence = 180;      // three minutes
constexpr int32_t kLongestShownAbsence = 259200;   // 72 hours
constexpr float kSmallestOffer = 1000;

}  // namespace

void MainScript::CheckOfflineIncome() {
    TSC.CheckOffline();
    int32_t s = TSC.Seconds;
    if (s < kShortestPaidAbsence) return;
    s = std::min(s, kLongestShownAbsence);

    // The time shown is the whole absence; the amount counts only up to the paid time limit.
    const float paidSeconds = static_cast<float>(std::min(OfflineTimeSeconds, s));
    const float amount = (OfflineDohodLimit / 100.0f) * (FixedMoney * paidSeconds);
    // Only an amount that opens the window replaces the pending one, so a short second absence
    // while the window is open cannot make the take button pay less than the window shows.
    if (amount >= kSmallestOffer) {
        Dohod = amount;
        OfflineRealTimeText.setText(fmt::hms(s));
        OfflineIncomeText.setText(shortCoinText(Dohod));
        // The window covers the build list, and a hold whose release came while the game was
        // away must not keep spending under it.
        StopAllBuild();
        OfflineDohodMenu.setActive(true);
        OfflineDohodAnimator.setBool("Active", true);
        // Owed from now on, and the absence it pays for ends now: a game killed with the window
        // open gets the amount at its next start, and no second offer for the same time away.
        store().setFloat(saved::kPendingOffline, Dohod);
        store().setString(saved::kLastSession, dateTimeText(clock().now()));
        flushStore();
    }

    // One coin icon sits after the amount; its place depends on how long the text is.
    for (auto& c : CoinsOfflineDohod) c.setActive(false);
    const size_t length = OfflineIncomeText.text().size();
    if (length >= 4 && length <= 6 && length - 4 < CoinsOfflineDohod.size()) CoinsOfflineDohod[length - 4].setActive(true);
}

void MainScript::OfflineDohodClose() {
    // Pays only from the open window, once. MoneyKoef is left alone: a coin prize window open
    // under this one pays what it shows.
    if (!OfflineDohodAnimator.getBool("Active")) return;
    Money += Dohod;
    TH_SAVE(Money);
    MoneyVidZnKoef = (Money - MoneyVidZn) / fps;
    CostProverkaVoid();
    MoneyTakeAnimVoid();
    if (sound()) CoinsTakeSound.play();
    store().setString(saved::kLastSession, dateTimeText(clock().now()));
    OfflineDohodMenu.setActive(false);
    OfflineDohodAnimator.setBool("Active", false);
    // The balance and the end of the owed amount reach storage in the same flush.
    DropPendingOffline();
    flushStore();
}

void MainScript::DropPendingOffline() { store().remove(saved::kPendingOffline); }

void MainScript::RecoverOfflineIncome() {
    Store& s = store();
    if (!s.has(saved::kPendingOffline)) return;
    // A damaged (non-finite or negative) amount is dropped rather than credited.
    const float owed = saved::getFloat(s, saved::kPendingOffline, 0);
    s.remove(saved::kPendingOffline);
    Money += owed;
    s.setFloat(TH_SAVED_KEY(Money), Money);
    flushStore();
}

void MainScript::DoubleOfflineDohodVoid() {
    if (!OfflineDohodAnimator.getBool("Active")) return;
    AdsString = tagText(RewardTag::DoubleOfflineDohod);
    ADS_SC.RewardAdsShow();
}

// "DoubleOfflineDohod" watched: the doubled income goes through the coin prize window, which pays
// it when closed.
bool MainScript::offlineIncomeAdDouble() {
    if (!OfflineDohodAnimator.getBool("Active")) return false;
    store().setString(saved::kLastSession, dateTimeText(clock().now()));
    OfflineDohodAnimator.setBool("Active", false);
    OfflineDohodMenu.setActive(false);
    MoneyKoef = Dohod * 2;
    // The coin prize window owes the doubled amount from here; its flush ends the single one.
    DropPendingOffline();
    MoneyPrizeVoid();
    return true;
}

}  // namespace th
