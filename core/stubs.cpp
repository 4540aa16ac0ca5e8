// Steps of start-up and of the windows that belong to features still to come. Each keeps its
// call site in place and records that it ran, so start-up order can be checked now and the
// feature can fill in the body later.
#include "core/app.hpp"
#include "core/main_script.hpp"
#include "platform/clock.hpp"

namespace th {

void MainScript::noteStub(const char* name) {
    // Only the recent calls matter (tests read them); a long session must not grow the log.
    constexpr size_t kKept = 512;
    if (stubCalls.size() >= kKept) stubCalls.erase(stubCalls.begin(), stubCalls.begin() + kKept / 2);
    stubCalls.emplace_back(name);
}

void MainScript::TapCostToString() { noteStub("TapCostToString"); }
void MainScript::CheckOfflineIncome() { noteStub("CheckOfflineIncome"); }
void MainScript::OfflineDohodToString() { noteStub("OfflineDohodToString"); }
void MainScript::OfflineTimeToString() { noteStub("OfflineTimeToString"); }

void MainScript::DailyCheck() {
    noteStub("DailyCheck");
    // The first start only records the date; the calendar window opens from the next new date on.
    if (!store().has("date")) {
        date = dateText(clock().now());
        store().setString("date", date);
    }
}

void MainScript::SettingsToggles() { noteStub("SettingsToggles"); }
void MainScript::ObuchReset() { noteStub("ObuchReset"); }
void MainScript::ObuchClickVoid() { noteStub("ObuchClickVoid"); }
void MainScript::DoubleTimeToString() { noteStub("DoubleTimeToString"); }
void MainScript::OptimizeVoid() { noteStub("OptimizeVoid"); }
void MainScript::LayoutVoid() { noteStub("LayoutVoid"); }
void MainScript::StartAdsPredlog() { noteStub("AdsPredlogIe"); }
void MainScript::StartAdsReady30sec() { noteStub("AdsReady30sec"); }
void MainScript::StartAdsReady90sec() { noteStub("AdsReady90sec"); }
void MainScript::StartAutoTap() { noteStub("AutoTap"); }
void MainScript::MoneyPrizeVoid() { noteStub("MoneyPrizeVoid"); }
void MainScript::OpenMoneyPrizeMenu() { noteStub("OpenMoneyPrizeMenu"); }
// Records the text too, so callers' texts can be checked before the window exists.
void MainScript::OpenPremMoneyPrizeMenu(const std::string& text) { noteStub(("OpenPremMoneyPrizeMenu: " + text).c_str()); }
void MainScript::OpenDoubleMoneyPrizeMenu() { noteStub("OpenDoubleMoneyPrizeMenu"); }
void MainScript::InterstitialRule() { noteStub("InterstitialRule"); }

void MainScript::PlayVibration() {
    if (Vibr == 1) app().platform().haptics->vibrateShort();
}

}  // namespace th
