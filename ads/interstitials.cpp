// Interstitial pacing: three countdowns raise the due flag, and a due interstitial is shown only
// when the player closes one of the windows that end with InterstitialRule, never mid-play. The
// flag lives in memory only, so every start of the game begins with none due.
#include "core/main_script.hpp"

namespace th {

// Restarting a countdown of one length leaves the other two running: whichever ends first
// raises the flag. That is why each length runs under its own routine name.
void MainScript::AdsReady30sec() {
    TH_STOP(routines_, AdsReady30secIE);
    AdsReady = 0;
    TH_START(routines_, AdsReady30secIE);
}

void MainScript::AdsReady60sec() {
    TH_STOP(routines_, AdsReady60secIE);
    AdsReady = 0;
    TH_START(routines_, AdsReady60secIE);
}

void MainScript::AdsReady90sec() {
    TH_STOP(routines_, AdsReady90secIE);
    AdsReady = 0;
    TH_START(routines_, AdsReady90secIE);
}

Routine MainScript::AdsReady30secIE() { return AdsReadyIE(30); }
Routine MainScript::AdsReady60secIE() { return AdsReadyIE(60); }
Routine MainScript::AdsReady90secIE() { return AdsReadyIE(90); }

Routine MainScript::AdsReadyIE(int seconds) {
    co_await wait(seconds);
    AdsReady = 1;
}

// With none loaded the adapter leaves the flag up, so the next close asks again.
void MainScript::InterstitialRule() {
    if (AdsReady == 1) ADS_SC.InterserstitalAdsShow();
}

}  // namespace th
