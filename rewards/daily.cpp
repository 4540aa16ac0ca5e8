// The seven-day calendar, checked once per start, its day rewards, and the gems-for-ads
// button with its five-a-day limit (reset by the same check).
#include <iterator>
#include <string>

#include "core/main_script.hpp"
#include "core/owed.hpp"
#include "core/saved.hpp"
#include "platform/clock.hpp"
#include "platform/formats.hpp"
#include "platform/math.hpp"
#include "rewards/prize_texts.hpp"

namespace th {

namespace {

constexpr int32_t kDays = 7;

using owed::DayPrize;
using owed::kDayPrizes;
static_assert(std::size(kDayPrizes) == kDays);

std::string dayKey(int32_t day) { return "DayRewardGet_" + fmt::integer(day); }

void showDay(std::vector<NodeRef>& nodes, int32_t day) {
    if (static_cast<size_t>(day) < nodes.size()) nodes[static_cast<size_t>(day)].setActive(true);
}

}  // namespace

void MainScript::DailyCheck() {
    Store& s = store();
    // The first start only records the date; the calendar counts from the next start on.
    if (!saved::has(s, TH_SAVED_KEY(date))) {
        date = dateText(clock().now());
        TH_SAVE(date);
        return;
    }
    date = s.getString(TH_SAVED_KEY(date));
    dateNew = dateText(clock().now());
    // Until a new date has moved the calendar (no day stored yet), a later start on the date of
    // the first is the first start again: day 0 is not offered before the calendar begins.
    if (!s.has(TH_SAVED_KEY(DayReward)) && date == dateNew) return;
    // The day indexes the calendar's arrays: a stored day outside the week reads as absent.
    DayReward = saved::getIntIn(s, TH_SAVED_KEY(DayReward), DayReward, 0, kDays - 1);
    // Any other date counts, an earlier one too (the clock was set back), and however many days
    // have passed the calendar moves one day.
    if (date != dateNew) {
        date = dateNew;
        TH_SAVE(date);
        PremAdsInt = 0;
        TH_SAVE(PremAdsInt);
        PremMoneyDayliText1.setText(fmt::integer(PremAdsInt) + " / 5");
        PremMoneyDayliText2.setText(fmt::integer(PremAdsInt) + " / 5");
        if (DayReward == kDays - 1) {
            DayReward = 0;
            TH_SAVE(DayReward);
            for (int32_t d = 0; d < kDays; ++d) s.setInt(dayKey(d), 0);
        } else {
            ++DayReward;
            TH_SAVE(DayReward);
        }
    }
    for (int32_t d = 0; d < kDays; ++d) {
        DailyRewardBox[static_cast<size_t>(d)] = saved::getInt(s, dayKey(d), 0);
        if (DailyRewardBox[static_cast<size_t>(d)] == 1) showDay(DailyPanelBox_Type_3, d);
    }
    const auto today = static_cast<size_t>(DayReward);
    if (DailyRewardBox[today] == 0) {
        DailyMenuReward.setActive(true);
        showDay(DailyPanelBox_Type_2, DayReward);
        // Day 0 is never offered in the first week; it counts as taken from day 1 on.
        if (DayReward == 1) {
            DailyRewardBox[0] = 1;
            s.setInt(dayKey(0), 1);
            showDay(DailyPanelBox_Type_3, 0);
        }
    }
    // Marked at once, so the window shows at the first start of a date only; a day shown is
    // owed with its mark until a press takes it, so whichever flush stores the mark stores the
    // debt too, and a game ended with the calendar open gets the day's reward at its next start.
    if (DailyRewardBox[today] == 0) s.setInt(saved::kPendingDay, DayReward);
    DailyRewardBox[today] = 1;
    s.setInt(dayKey(DayReward), 1);
}

void MainScript::DailyRewardVoid(int32_t index) {
    // Only the open calendar pays, once: a second press would pay the day again.
    if (!DailyMenuReward.activeSelf()) return;
    DailyMenuReward.setActive(false);
    if (sound()) TapSound.play();
    // A day the calendar does not have: the window closes and nothing is paid (the day shown
    // stays owed, and the next start pays it).
    if (index < 0 || index >= kDays) return;
    // The day stops being owed in the flush that pays it or hands it to its prize window.
    store().remove(saved::kPendingDay);
    const DayPrize& prize = kDayPrizes[static_cast<size_t>(index)];
    switch (prize.kind) {
        case owed::Kind::Coins:
            MoneyKoef = static_cast<float>(prize.amount);
            MoneyPrizeVoid();
            break;
        case owed::Kind::Spins:
            FreeSpin = saturatingAdd(FreeSpin, prize.amount);
            TH_SAVE(FreeSpin);
            flushStore();
            if (sound()) RewardSound.play();
            break;
        case owed::Kind::Gems:
            PremMoneyPrizeMenuAnimator.setBool("Active", true);
            PremPrizeInt = prize.amount;
            PremMoneyPrizeText.setText(rewards::gemPrizeText(*this, PremPrizeInt));
            payGems(PremPrizeInt);
            // Credited as the window opens: flushed now, or a game ended before the next flush
            // loses gems the window showed as given.
            flushStore();
            if (sound()) RewardSound.play();
            break;
        case owed::Kind::Seconds:
            DM_Koef = prize.amount;
            OpenDoubleMoneyPrizeMenu();
            if (sound()) RewardSound.play();
            break;
    }
}

void MainScript::PremAdsVoid() {
    StopAllBuild();
    if (PremAdsInt > 4) {
        Nehvatka_Text.setText(text(Text::ThatsAllToday));
        NehvatkaVoid();
        return;
    }
    AdsString = tagText(RewardTag::PremAdsDay);
    ADS_SC.RewardAdsShow();
}

// "PremAdsDay" watched: the day's limit holds for the reward too, not only for the request.
bool MainScript::gemsAdOfTheDay() {
    if (PremAdsInt > 4) return false;
    PremMoneyPrizeMenuAnimator.setBool("Active", true);
    PremPrizeInt = 4;
    PremMoneyPrizeText.setText(rewards::gemPrizeText(*this, PremPrizeInt));
    payGems(PremPrizeInt);
    saved::increment(PremAdsInt);
    TH_SAVE(PremAdsInt);
    PremMoneyDayliText1.setText(fmt::integer(PremAdsInt) + " / 5");
    PremMoneyDayliText2.setText(fmt::integer(PremAdsInt) + " / 5");
    flushStore();
    return true;
}

}  // namespace th
