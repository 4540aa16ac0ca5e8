// What the tutorial shows around its steps: only the control it points at may call for
// attention, the steps that take several actions show how far the player is, and the tap step
// gets words of its own. After the tutorial one control calls at a time too. The steps themselves (tutorial.cpp) decide
// what is revealed; this file only reads their nodes, so a restart or a hook on another screen can never leave a cue
// stale.
#include <algorithm>
#include <string>

#include "core/display.hpp"
#include "core/main_script.hpp"
#include "core/tutorial_steps.hpp"

namespace th {

namespace {

// The control the tutorial asks for now, in the order its prompts can overlap.
enum class Cue { None, Build, Exchange, DoubleIncome, Boosts, TapUpgrade, Tap, BackToBuild, Goal, Wheel };

// The counted steps read the tutorial's own step values; three upgrades and three taps end the
// boost-list prompt.
using tutorial::kFinished;
using tutorial::kFloorUnlocked;
using tutorial::kPanelGone;
using tutorial::kTapsCounted;
using tutorial::kTapShown;
constexpr int32_t kBoostPresses = 3;
constexpr int32_t kPromptTaps = 3;

std::string count(int32_t done, int32_t of) {
    return std::to_string(std::clamp(done, 0, of)) + " / " + std::to_string(of);
}

}  // namespace

void MainScript::ObuchCues() {
    Cue cue = Cue::None;
    if (ObuchPanel_3.activeSelf()) cue = Cue::Boosts;
    else if (BoostStrelka.activeSelf()) cue = Cue::TapUpgrade;
    else if (TapButton_Animator.activeSelf()) cue = Cue::Tap;
    else if (ObuchPanel_4.activeSelf()) cue = Cue::BackToBuild;
    else if (ObmenButton_Animator.activeSelf()) cue = Cue::Exchange;
    else if (DoubleMoneButton_Animator.activeSelf()) cue = Cue::DoubleIncome;
    else if (ObuchPanel_1.activeSelf() || ObuchPanel_2.activeSelf() || Build1Button_Animator.activeSelf())
        cue = Cue::Build;
    // Held quiet only while the tutorial runs: a pointer still up when it ends (the level-up ends
    // it) is the one call, but no longer keeps the offer's bubble away.
    const bool running = ObuchClick != kFinished;
    // Past the tutorial: a pointer it left up, a goal the last finished house set, then a free
    // deal, then a free spin, and otherwise the tap button. A button the tutorial never revealed
    // does not call.
    if (!running && cue == Cue::None) {
        if (House2GoalHint.activeSelf() || BoostGoalHint.activeSelf()) cue = Cue::Goal;
        else if (FreeObmen >= 1 && ObmenButton.activeInHierarchy()) cue = Cue::Exchange;
        else if (FreeDM >= 1 && DoubleTimeButton.activeInHierarchy()) cue = Cue::DoubleIncome;
        else if (FreeSpin >= 1 && SpinButton.activeInHierarchy()) cue = Cue::Wheel;
        else cue = Cue::Tap;
    }
    const auto calls = [&](Cue c) { return cue == c; };

    ObmenButton_AnimatorCue.setActive(calls(Cue::Exchange));
    DoubleMoneButton_AnimatorCue.setActive(calls(Cue::DoubleIncome));
    Lucji_Button_ObmenCue.setActive(calls(Cue::Exchange));
    Lucji3_Button_x2Cue.setActive(calls(Cue::DoubleIncome));
    Lucji2_Button_RuletkaCue.setActive(calls(Cue::Wheel));
    Lucji4_Button_AlmazPremCue.setActive(false);
    LuchiTapButtonCue.setActive(calls(Cue::Tap));
    // The floor marker points at the build list too: it waits while another pointer is up, so
    // the player never sees two arrows at once.
    UnlockObuchButtonPolCue.setActive(calls(Cue::None));
    // The offer bubble shares the view with the hints: it waits while one is up.
    AdsPredlAnimatorCue.setActive(running ? cue == Cue::None : cue != Cue::Goal);

    // "Hold a build button" says what the opening panel says, and nothing once a piece stands.
    const bool nothingBuilt = std::none_of(Build_1_Class_Box.begin(), Build_1_Class_Box.end(),
                                           [](const Build_1_Class& g) { return g.BuildIndex > 0; });
    UnlockTextEmptyCue.setActive(nothingBuilt && !ObuchPanel_1.activeSelf());

    ObuchPanelTap.setActive(running && cue == Cue::Tap);
    if (ObuchPanel_1.activeSelf()) ObuchPanel1Count.setText(count(ObuchClick, kPanelGone));
    if (ObuchPanel_2.activeSelf()) ObuchPanel2Count.setText(count(ObuchClick, kFloorUnlocked));
    if (ObuchPanel_5.activeSelf()) ObuchPanel5Count.setText(count(tapbostObuch, kBoostPresses));
    if (running && cue == Cue::Tap)
        ObuchPanelTapCount.setText(tapbostObuch >= kBoostPresses
                                       ? count(tapobuch, kPromptTaps)
                                       : count(ObuchClick - kTapShown, kTapsCounted - kTapShown));
}

void MainScript::ObuchGiftShown(float coins) {
    if (coins <= 0) return;
    // Said in the prompt's own panel: a notice there would cover its words.
    ObuchPanel5Gift.setText(text(Text::GiftCoinsBefore) + shortCoinText(coins) + text(Text::GiftCoinsAfter));
    MoneyTakeAnimVoid();
}

}  // namespace th
