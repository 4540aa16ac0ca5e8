// The tutorial's steps: the counter ObuchClick grows with the first house's builds and the first
// taps, and at fixed values the main screen's buttons are revealed one group at a time. The
// hooks on other screens (the exchange, the boost list, the tap upgrade, the taps, the first
// house's list, the level-up) live with those screens.
#include "core/main_script.hpp"
#include "core/saved.hpp"
#include "core/tutorial_steps.hpp"

namespace th {

using namespace tutorial;

void MainScript::ObuchReset() {
    MainScroll.setScrolling(false);
    ObuchPanel_1.setActive(true);
    PremAdsButton.setActive(false);
    ObmenButton.setActive(false);
    DoubleTimeButton.setActive(false);
    SpinButton.setActive(false);
    TapButton.setActive(false);
    LuchiTapButton.setActive(false);
    Build1Button_Animator.setActive(true);
    BoostButton.setActive(false);
    HouseTabsLocked(true);
}

void MainScript::ObuchClickVoid() {
    auto save = [this](int32_t value) { store().setInt(TH_SAVED_KEY(ObuchClick), value); };
    auto tapReveal = [this] {
        ObuchPanel_1.setActive(false);
        Build1Button_Animator.setActive(false);
        TapButton.setActive(true);
        LuchiTapButton.setActive(true);
    };
    auto fullReveal = [&] {
        tapReveal();
        TapButton_Animator.setActive(false);
        ObmenButton.setActive(true);
    };
    // The screen of step 37; a restart with its saved value comes back to it without the banner.
    auto floorState = [&] {
        fullReveal();
        UnlockObuchButtonPol.setActive(false);
        ObuchPanel_2.setActive(false);
        Build1Button_Animator.setActive(false);
        DoubleTimeButton.setActive(true);
        PremAdsButton.setActive(true);
        if (FreeDM >= 1) DoubleMoneButton_Animator.setActive(true);
    };

    switch (ObuchClick) {
        case kPanelGone:
            save(kPanelGone);
            ObuchPanel_1.setActive(false);
            Build1Button_Animator.setActive(false);
            break;
        case kTapShown:
            save(kTapShown);
            tapReveal();
            TapButton_Animator.setActive(true);
            break;
        case kTapsCounted:
            save(kTapsCounted);
            tapReveal();
            TapButton_Animator.setActive(false);
            break;
        case kExchangeShown:
            save(kExchangeShown);
            fullReveal();
            if (FreeObmen >= 1) ObmenButton_Animator.setActive(true);
            break;
        case kFloorUnlocked:
            // The step saves the value after it, so a restart does not play the banner again.
            ObuchClick = kFloorSaved;
            save(kFloorSaved);
            floorState();
            Nehvatka_Text.setText(text(Text::FloorUnlocked));
            OpenGroup();
            if (sound()) OpenGroupSound.play();
            break;
        case kFloorSaved:
            // Reached only from start-up: step 37 jumps past this value.
            floorState();
            break;
        case kAllShown:
            save(kAllShown);
            fullReveal();
            UnlockObuchButtonPol.setActive(false);
            DoubleTimeButton.setActive(true);
            PremAdsButton.setActive(true);
            SpinButton.setActive(true);
            MainScroll.setScrolling(true);
            BoostButton.setActive(true);
            HouseTabsLocked(false);
            StartAdsPredlog();
            AdsReady60sec();
            if (!store().has(saved::kObuchDengi)) {
                ObuchPanel_3.setActive(true);
                BoostButton_Animator.setActive(true);
            }
            break;
        default: break;
    }
    ObuchCues();
}

void MainScript::ObuchRestore() {
    // Builds and taps between two steps leave the counter between them: a restart there must
    // not bring back the opening panel and hide the buttons already revealed, so it shows the
    // screen of the step before. Step 37 saves 38, whose screen comes back without the banner.
    constexpr int32_t kSteps[] = {kPanelGone, kTapShown, kTapsCounted, kExchangeShown, kFloorSaved, kAllShown};
    const int32_t stored = ObuchClick;
    int32_t step = stored;
    for (int32_t s : kSteps)
        if (s <= stored) step = s;
    ObuchClick = step;
    ObuchClickVoid();
    ObuchClick = stored;
    // The exchange's pointer, shown at its step, stays up until the exchange is opened; a restart
    // past that step brings it back while the free deal it points at is still unused.
    if (step > kExchangeShown && FreeObmen >= 1) {
        ObmenButton_Animator.setActive(true);
        ObuchCues();
    }
    // The step saved its own number; the counter stays where the player left it.
    if (step != stored) store().setInt(TH_SAVED_KEY(ObuchClick), stored);
}

}  // namespace th
