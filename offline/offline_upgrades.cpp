// The two upgrades of the offline income: the share of the income paid while away, and the
// longest absence paid for. Each is bought with coins up to its bound, and from then on with a
// rewarded ad per step.
#include <cstdint>
#include <string>
#include <vector>

#include "core/main_script.hpp"
#include "core/saved.hpp"
#include "platform/formats.hpp"
#include "platform/math.hpp"

namespace th {

namespace {

constexpr float kDohodStep = 1.5f;        // per cent per upgrade
constexpr float kDohodCoinBound = 100;    // from here on the percentage is raised by ads
constexpr int32_t kTimeCoinBound = 3600;  // from here on the time is raised by ads
constexpr float kPriceLabelSize = 55;     // a six-character price, so it fits its button

// The price times its growth factor in 32-bit floats, truncated toward zero; a price past the
// int range stays at its top instead of overflowing.
int32_t grownPrice(int32_t cost, float factor) {
    const float p = static_cast<float>(cost) * factor;
    if (!(p < 2147483648.0f)) return INT32_MAX;
    if (p < -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(p);
}

// "2.0K": upgrade prices always read in thousands.
void writePrice(const LabelRef& label, int32_t cost) {
    const std::string t = fmt::f1(static_cast<float>(cost) / 1000.0f) + "K";
    label.setText(t);
    if (t.size() == 6) label.setFontSize(kPriceLabelSize);
}

// Shows the one icon whose place fits a text of `length` characters; `first` is the length
// that the first icon is placed for.
void placeIcon(const std::vector<NodeRef>& icons, size_t length, size_t first) {
    for (const auto& i : icons) i.setActive(false);
    if (length >= first && length - first < icons.size()) icons[length - first].setActive(true);
}

}  // namespace

void MainScript::loadOffline() {
    const Store& s = store();
    // Every saved row; a key that holds no value the game can have written keeps the field's own.
#define TH_OFFLINE_LOAD(type, name, initial, lo, hi) TH_LOAD(s, offline.name, offline.name);
    TH_OFFLINE_SAVED_FIELDS(TH_OFFLINE_LOAD)
#undef TH_OFFLINE_LOAD
    OfflineDohodToString();
    OfflineTimeToString();
}

void MainScript::OfflineDohodToString() {
    const std::string percent = fmt::general(offline.OfflineDohodLimit) + "%";
    offline.OfflineDohod_BoostButton_Text.setText(std::string(text(Text::CurrentOfflineLimit)) + percent);
    writePrice(offline.OfflineDohod_BoostCost_Text, offline.OfflineBoostDohodCost);
    if (offline.OfflineDohodLimit >= kDohodCoinBound) {
        offline.OfflineDohodBoost_CostPanel.setActive(false);
        offline.OfflineDohodBoost_FreePanel.setActive(true);
    }
    offline.OfflineDohod_Text.setText(percent);
    placeIcon(offline.CoinsOfflineLimit, offline.OfflineDohod_Text.text().size(), 3);
}

void MainScript::OfflineTimeToString() {
    const std::string time = fmt::hms(offline.OfflineTimeSeconds);
    offline.OfflineTime_BoostButton_Text.setText(std::string(text(Text::CurrentOfflineTime)) + time);
    writePrice(offline.OfflineTime_BoostCost_Text, offline.OfflineBoostTimeCost);
    if (offline.OfflineTimeSeconds >= kTimeCoinBound) {
        offline.OfflineTimeBoost_CostPanel.setActive(false);
        offline.OfflineTimeBoost_FreePanel.setActive(true);
    }
    offline.OfflineTime_Text.setText(time);
}

void MainScript::OfflineDohodBoostVoid() {
    if (offline.OfflineDohodLimit < kDohodCoinBound) {
        const auto price = static_cast<float>(offline.OfflineBoostDohodCost);
        if (Money >= price) {
            Money -= price;
            TH_SAVE(Money);
            MoneyVidZn -= price;
            offline.OfflineBoostDohodCost = grownPrice(offline.OfflineBoostDohodCost, 1.095f);
            TH_SAVE(offline.OfflineBoostDohodCost);
            offline.OfflineDohodLimit += kDohodStep;
            TH_SAVE(offline.OfflineDohodLimit);
            OfflineDohodToString();
            CostProverkaVoid();
            SaveSoon();
        }
    } else {
        AdsString = tagText(RewardTag::OfflineDohodLimitAds);
        ADS_SC.RewardAdsShow();
    }
    if (sound()) TapSound.play();
}

void MainScript::OfflineTimeBoostVoid() {
    if (offline.OfflineTimeSeconds >= kTimeCoinBound) {
        AdsString = tagText(RewardTag::OfflineTimeSecondsAds);
        ADS_SC.RewardAdsShow();
    } else {
        const auto price = static_cast<float>(offline.OfflineBoostTimeCost);
        if (Money >= price) {
            Money -= price;
            TH_SAVE(Money);
            MoneyVidZn -= price;
            offline.OfflineBoostTimeCost = grownPrice(offline.OfflineBoostTimeCost, 1.2f);
            TH_SAVE(offline.OfflineBoostTimeCost);
            offline.OfflineTimeSeconds += 90;
            TH_SAVE(offline.OfflineTimeSeconds);
            OfflineTimeToString();
            CostProverkaVoid();
            SaveSoon();
        }
    }
    if (sound()) TapSound.play();
}

bool MainScript::offlineShareUpgradeOpen(float money) const {
    return offline.OfflineDohodLimit >= kDohodCoinBound || money >= static_cast<float>(offline.OfflineBoostDohodCost);
}

bool MainScript::offlineTimeUpgradeOpen(float money) const {
    return offline.OfflineTimeSeconds >= kTimeCoinBound || money >= static_cast<float>(offline.OfflineBoostTimeCost);
}

// ----- the effects of the two upgrades' rewarded ads

bool MainScript::offlineShareAdBoost() {
    offline.OfflineDohodLimit += 1.5f;
    TH_SAVE(offline.OfflineDohodLimit);
    OfflineDohodToString();
    return true;
}

bool MainScript::offlineTimeAdBoost() {
    offline.OfflineTimeSeconds = saturatingAdd(offline.OfflineTimeSeconds, 90);
    TH_SAVE(offline.OfflineTimeSeconds);
    OfflineTimeToString();
    return true;
}

}  // namespace th
