// The automatic tapper (eight taps a second from a saved stock of seconds) and the one-minute
// tripled tap, both shown in the shared timer label in place of the tap control.
#include <cstdint>
#include <limits>

#include "core/main_script.hpp"
#include "core/saved.hpp"
#include "platform/formats.hpp"

namespace th {

namespace {

// The normal tap control on or off; both bonuses take its place while they run.
void tapControl(MainScript& m, bool on) {
    m.TapButton.setEnabled(on);
    // An image part has no switch of its own in our scene: the picture is its own node, hidden.
    m.TapImage.setActive(on);
    m.TapOblast.setActive(on);
}

}  // namespace

void MainScript::AutoTapTimeToString() {
    TimerTapText.setText(fmt::digits2(zDADTF / 3600) + ":" + fmt::digits2((zDADTF % 3600) / 60) + ":" +
                         fmt::digits2(zDADTF % 60));
}

Routine MainScript::AutoTap() {
    AutoTapBool = true;
    TapAnimator.setBool("Active", true);
    co_await wait(0.25);
    tapControl(*this, false);
    AutoTapButton.setActive(true);
    TapAnimator.setBool("Active", false);
    co_await wait(0.25);
    TimerTap.setActive(true);
    for (;;) {
        AutoTapTimeToString();
        if (zDADTF <= 0) break;
        for (int32_t z = 0; z < 8; ++z) {
            AutoTapButtonImage.setSprite(AutoTapImagePress);
            TapVoid();
            co_await wait(0.0625);
            AutoTapButtonImage.setSprite(AutoTapImageIdle);
            co_await wait(0.0625);
        }
        AutoTapButton.setEnabled(false);
        AutoTapButton.setEnabled(true);
        zDADTF -= 1;
        TH_SAVE(zDADTF);
    }
    AutoTapButtonImage.setSprite(AutoTapImageIdle);
    TapAnimator.setBool("Active", true);
    co_await wait(0.25);
    tapControl(*this, true);
    AutoTapButton.setActive(false);
    TapAnimator.setBool("Active", false);
    TimerTap.setActive(false);
    AutoTapBool = false;
    zDADTF = 0;
    TH_SAVE(zDADTF);
    TH_STOP(routines_, AutoTap);
}

Routine MainScript::TapBoostAdsIE() {
    TapBoostBool = true;
    TapAnimator.setBool("Active", true);
    co_await wait(0.25);
    tapControl(*this, false);
    AlmazButton.setActive(true);
    TapAnimator.setBool("Active", false);
    co_await wait(0.25);
    TapCostAdsInd = 3;
    TapCostToString();
    TimerTap.setActive(true);
    TimerTapText.setText("00:01:00");
    int32_t time = 60;
    int32_t i = 0;
    co_await wait(1);
    for (;;) {
        time -= 1;
        TimerTapText.setText("00:00:" + fmt::digits2(time));
        i += 1;
        if (i >= 60) break;
        co_await wait(1);
    }
    TapAnimator.setBool("Active", true);
    co_await wait(0.25);
    tapControl(*this, true);
    AlmazButton.setActive(false);
    TapAnimator.setBool("Active", false);
    TimerTap.setActive(false);
    TapCostAdsInd = 1;
    TapCostToString();
    TapBoostBool = false;
    TH_STOP(routines_, TapBoostAdsIE);
}

void MainScript::TapRewardAutoTap() {
    // Saved at once, not only as the tapper counts down: the ad's flush must hold the minute.
    if (zDADTF <= std::numeric_limits<int32_t>::max() - 60) zDADTF += 60;
    TH_SAVE(zDADTF);
    // A tapper already running takes the new seconds into its stock; a second one beside it
    // would tap twice as fast and hand the controls back while the first still taps.
    if (!TH_RUNNING(routines_, AutoTap)) TH_START(routines_, AutoTap);
}

void MainScript::TapRewardTapX3() {
    // A second minute granted while one runs starts over from its beginning: two boosts side by
    // side would end the tripled value and give the tap control back at the first one's end.
    TH_STOP(routines_, TapBoostAdsIE);
    TH_START(routines_, TapBoostAdsIE);
}

}  // namespace th
