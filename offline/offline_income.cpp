// Offline income: what the houses earned while the game was away, offered once the player is
// back, taken as it is or doubled through a rewarded ad.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/display.hpp"
#include "core/main_script.hpp"
#include "core/saved.hpp"
#include "platform/clock.hpp"
#include "platform/formats.hpp"
#include "platform/math.hpp"

namespace th {

namespace {

constexpr int32_t kShortestPaidAbsence = 180;     // three minutes
constexpr int32_t kLongestShownAbsence = 259200;  // 72 hours
constexpr float kSmallestOffer = 1000;

}  // namespace

void MainScript::CheckOfflineIncome() {
    // A window still open measures from the "LastSession" that opened it, so a second absence
    // adds to the offer instead of replacing it with the time since the window showed.
    const bool reopen = offline.OfflineDohodAnimator.getBool("Active") && !offline.OfflineSince.empty();
    if (reopen) offline.TSC.CheckOfflineSince(offline.OfflineSince);
    else offline.TSC.CheckOffline();
    int32_t s = offline.TSC.Seconds;
    // Never less than the window already shows (a clock set back meanwhile).
    if (reopen) s = std::max(s, offline.OfflineShownSeconds);
    if (s < kShortestPaidAbsence) return;
    s = std::min(s, kLongestShownAbsence);

    // The time shown is the whole absence; the amount counts only up to the paid time limit.
    const float paidSeconds = static_cast<float>(std::min(offline.OfflineTimeSeconds, s));
    float amount = (offline.OfflineDohodLimit / 100.0f) * (FixedMoney * paidSeconds);
    if (!std::isfinite(amount)) amount = std::numeric_limits<float>::max();
    // Nor less coins than it shows (the income or the limits changed meanwhile).
    if (reopen) amount = std::max(amount, offline.Dohod);
    if (amount >= kSmallestOffer) {
        if (!reopen) offline.OfflineSince = store().getString(saved::kLastSession);
        offline.Dohod = amount;
        offline.OfflineShownSeconds = s;
        offline.OfflineRealTimeText.setText(fmt::hms(s));
        offline.OfflineIncomeText.setText(shortCoinText(offline.Dohod));
        // The window covers the build list, and a hold whose release came while the game was
        // away must not keep spending under it.
        StopAllBuild();
        offline.OfflineDohodMenu.setActive(true);
        offline.OfflineDohodAnimator.setBool("Active", true);
        // Owed from now on, and the absence it pays for ends now: a game killed with the window
        // open gets the amount at its next start, and no second offer for the same time away.
        owe(owed::kOffline, offline.Dohod);
        store().setString(saved::kLastSession, dateTimeText(clock().now()));
        flushStore();
    }

    // One coin icon sits after the amount; its place depends on how long the text is.
    for (auto& c : offline.CoinsOfflineDohod) c.setActive(false);
    const size_t length = offline.OfflineIncomeText.text().size();
    if (length >= 4 && length <= 6 && length - 4 < offline.CoinsOfflineDohod.size())
        offline.CoinsOfflineDohod[length - 4].setActive(true);
}

namespace {

void closeOfflineWindow(MainScript& m) {
    m.store().setString(saved::kLastSession, dateTimeText(m.clock().now()));
    m.offline.OfflineDohodMenu.setActive(false);
    m.offline.OfflineDohodAnimator.setBool("Active", false);
    m.offline.OfflineSince.clear();
    m.offline.OfflineShownSeconds = 0;
}

}  // namespace

void MainScript::OfflineDohodClose() {
    // Pays only from the open window, once, its own amount: the prize windows keep theirs.
    if (!offline.OfflineDohodAnimator.getBool("Active")) return;
    payCoins(offline.Dohod);
    MoneyTakeAnimVoid();
    if (sound()) CoinsTakeSound.play();
    closeOfflineWindow(*this);
    // The balance and the end of the owed amount reach storage in the same flush.
    settle(owed::kOffline);
    flushStore();
}

void MainScript::DoubleOfflineDohodVoid() {
    if (!offline.OfflineDohodAnimator.getBool("Active")) return;
    AdsString = tagText(RewardTag::DoubleOfflineDohod);
    ADS_SC.RewardAdsShow();
}

// "DoubleOfflineDohod" watched: the doubled income goes through the coin prize window, which pays
// it when closed.
bool MainScript::offlineIncomeAdDouble() {
    if (!offline.OfflineDohodAnimator.getBool("Active")) return false;
    closeOfflineWindow(*this);
    MoneyKoef = saturatingAdd(offline.Dohod, offline.Dohod);
    // The coin prize window owes the doubled amount from here, in the flush that ends this one.
    settle(owed::kOffline);
    MoneyPrizeVoid();
    return true;
}

}  // namespace th
