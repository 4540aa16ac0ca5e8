// Steps of start-up and of the windows that belong to features still to come. Each keeps its
// call site in place and records that it ran, so start-up order can be checked now and the
// feature can fill in the body later.
#include "core/app.hpp"
#include "core/main_script.hpp"
#include "platform/clock.hpp"

namespace th {

void MainScript::TapCostToString() { stubCalls.emplace_back("TapCostToString"); }
void MainScript::CheckOfflineIncome() { stubCalls.emplace_back("CheckOfflineIncome"); }
void MainScript::OfflineDohodToString() { stubCalls.emplace_back("OfflineDohodToString"); }
void MainScript::OfflineTimeToString() { stubCalls.emplace_back("OfflineTimeToString"); }

void MainScript::DailyCheck() {
    stubCalls.emplace_back("DailyCheck");
    // The first start only records the date; the calendar window opens from the next new date on.
    if (!store().has("date")) {
        date = dateText(clock().now());
        store().setString("date", date);
    }
}

void MainScript::SettingsToggles() { stubCalls.emplace_back("SettingsToggles"); }
void MainScript::ObuchReset() { stubCalls.emplace_back("ObuchReset"); }
void MainScript::ObuchClickVoid() { stubCalls.emplace_back("ObuchClickVoid"); }
void MainScript::DoubleTimeToString() { stubCalls.emplace_back("DoubleTimeToString"); }
void MainScript::OptimizeVoid() { stubCalls.emplace_back("OptimizeVoid"); }
void MainScript::LayoutVoid() { stubCalls.emplace_back("LayoutVoid"); }
void MainScript::StartAdsPredlog() { stubCalls.emplace_back("AdsPredlogIe"); }
void MainScript::StartAdsReady30sec() { stubCalls.emplace_back("AdsReady30sec"); }
void MainScript::StartAutoTap() { stubCalls.emplace_back("AutoTap"); }
void MainScript::MoneyPrizeVoid() { stubCalls.emplace_back("MoneyPrizeVoid"); }
void MainScript::InterstitialRule() { stubCalls.emplace_back("InterstitialRule"); }

void MainScript::PlayVibration() {
    if (Vibr == 1) app().platform().haptics->vibrateShort();
}

}  // namespace th
