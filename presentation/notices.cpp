// The notice banner and the coin and gem collect animations: fire-and-forget routines that
// change no game state.
#include "core/main_script.hpp"

namespace th {

void MainScript::NehvatkaVoid() { TH_START(routines_, NehvatkaIE); }

Routine MainScript::NehvatkaIE() {
    // Cuts short a group-opened banner, which shares this controller.
    NehvatkaAnimator.setBool("OpenBool", false);
    NehvatkaAnimator.setBool("Active", true);
    co_await wait(0.5);
    NehvatkaAnimator.setBool("Active", false);
    // Also ends any later notice, so the banner is never held up past the first one's half second.
    TH_STOP(routines_, NehvatkaIE);
}

void MainScript::MoneyTakeAnimVoid() { TH_START(routines_, MoneyTakeAnimVoidIE); }

Routine MainScript::MoneyTakeAnimVoidIE() {
    CoinTakeAnimator.setBool("Active", true);
    co_await wait(0.5);
    CoinTakeAnimator.setBool("Active", false);
    co_await wait(0.2);
    TH_START(routines_, MoneyTakeSoundVibrIe);
    TH_STOP(routines_, MoneyTakeAnimVoidIE);
}

Routine MainScript::MoneyTakeSoundVibrIe() {
    // The settings are read at each pulse, so a switch during the burst takes effect at once.
    for (int32_t i = 0; i < 9; ++i) {
        if (sound()) CoinsTakeSound2.play();
        PlayVibration();
        co_await wait(0.1);
    }
    TH_STOP(routines_, MoneyTakeSoundVibrIe);
}

void MainScript::AlmazTakeAnimVoid() { TH_START(routines_, AlmazTakeAnimVoidIE); }

Routine MainScript::AlmazTakeAnimVoidIE() {
    AlmazTakeAnimator.setBool("Active", true);
    co_await wait(0.5);
    AlmazTakeAnimator.setBool("Active", false);
    co_await wait(0.2);
    TH_START(routines_, AlmazTakeSoundVibrIe);
    TH_STOP(routines_, AlmazTakeAnimVoidIE);
}

Routine MainScript::AlmazTakeSoundVibrIe() {
    for (int32_t i = 0; i < 9; ++i) {
        if (sound()) AlmazTakeSound.play();
        PlayVibration();
        co_await wait(0.1);
    }
    TH_STOP(routines_, AlmazTakeSoundVibrIe);
}

}  // namespace th
