// What the tutorial shows around its steps: only the control it points at may call for
// attention, the steps that take several actions show how far the player is, and the tap step
// gets words of its own. The steps themselves (tutorial.cpp) decide what is revealed; this file
// only reads their nodes, so a restart or a hook on another screen can never leave a cue stale.
#include <algorithm>
#include <string>

#include "core/display.hpp"
#include "core/main_script.hpp"
#include "core/tutorial_steps.hpp"

namespace th {

namespace {

// The control the tutorial asks for now, in the order its prompts can overlap.
enum class Cue { None, Build, Exchange, DoubleIncome, Boosts, TapUpgrade, Tap, BackToBuild };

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
    if (ObuchPanel_3.activeSelf())
        cue = Cue::Boosts;
    else if (BoostStrelka.activeSelf())
        cue = Cue::TapUpgrade;
    else if (TapButton_Animator.activeSelf())
        cue = Cue::Tap;
    else if (ObuchPanel_4.activeSelf())
        cue = Cue::BackToBuild;
    else if (ObmenButton_Animator.activeSelf())
        cue = Cue::Exchange;
    else if (DoubleMoneButton_Animator.activeSelf())
        cue = Cue::DoubleIncome;
    else if (ObuchPanel_1.activeSelf() || ObuchPanel_2.activeSelf() || Build1Button_Animator.activeSelf())
        cue = Cue::Build;
    const bool running = ObuchClick != kFinished || cue != Cue::None;
    const auto mayCall = [&](Cue c) { return !running || cue == c; };

    ObmenButton_AnimatorCue.setActive(mayCall(Cue::Exchange));
    DoubleMoneButton_AnimatorCue.setActive(mayCall(Cue::DoubleIncome));
    Lucji_Button_ObmenCue.setActive(mayCall(Cue::Exchange));
    Lucji3_Button_x2Cue.setActive(mayCall(Cue::DoubleIncome));
    Lucji2_Button_RuletkaCue.setActive(!running);
    Lucji4_Button_AlmazPremCue.setActive(!running);
    LuchiTapButtonCue.setActive(mayCall(Cue::Tap));
    // The offer bubble shares the view with the hints: it waits while one is up.
    AdsPredlAnimatorCue.setActive(!running || cue == Cue::None);

    // "Hold a build button" says what the opening panel says, and nothing once a piece stands.
    const bool nothingBuilt = std::none_of(Build_1_Class_Box.begin(), Build_1_Class_Box.end(),
                                           [](const Build_1_Class& g) { return g.BuildIndex > 0; });
    UnlockTextEmptyCue.setActive(nothingBuilt && !ObuchPanel_1.activeSelf());

    ObuchPanelTap.setActive(cue == Cue::Tap);
    if (ObuchPanel_1.activeSelf()) ObuchPanel1Count.setText(count(ObuchClick, kPanelGone));
    if (ObuchPanel_2.activeSelf()) ObuchPanel2Count.setText(count(ObuchClick, kFloorUnlocked));
    if (ObuchPanel_5.activeSelf()) ObuchPanel5Count.setText(count(tapbostObuch, kBoostPresses));
    if (cue == Cue::Tap)
        ObuchPanelTapCount.setText(tapbostObuch >= kBoostPresses ? count(tapobuch, kPromptTaps)
                                                                 : count(ObuchClick - kTapShown, kTapsCounted - kTapShown));
}

void MainScript::ObuchGiftShown(float coins) {
    if (coins <= 0) return;
    Nehvatka_Text.setText(text(Text::GiftCoinsBefore) + shortCoinText(coins) + text(Text::GiftCoinsAfter));
    OpenGroup();
    MoneyTakeAnimVoid();
}

}  // namespace th
