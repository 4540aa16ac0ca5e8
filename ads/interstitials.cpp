// Interstitial pacing: three countdowns raise the due flag, and a due interstitial is shown only
// when the player closes one of the windows that end with InterstitialRule, never mid-play. The
// flag lives in memory only, so every start of the game begins with none due.
#include "core/main_script.hpp"

namespace th {

// Restarting a countdown of one length leaves the other two running: whichever ends first
// raises the flag.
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

Routine MainScript::AdsReady30secIE() {
    co_await wait(30);
    AdsReady = 1;
    TH_STOP(routines_, AdsReady30secIE);
}

Routine MainScript::AdsReady60secIE() {
    co_await wait(60);
    AdsReady = 1;
    TH_STOP(routines_, AdsReady60secIE);
}

Routine MainScript::AdsReady90secIE() {
    co_await wait(90);
    AdsReady = 1;
    TH_STOP(routines_, AdsReady90secIE);
}

// With none loaded the adapter leaves the flag up, so the next close asks again.
void MainScript::InterstitialRule() {
    if (AdsReady == 1) ADS_SC.InterserstitalAdsShow();
}

}  // namespace th
