// The settings window and its three toggles: sound effects, music and vibration. Each toggle
// is a pair of nodes: the "off" one shows while the setting is on (pressing it turns it off),
// the "on" one while it is off.
#include "core/main_script.hpp"
#include "core/saved.hpp"

namespace th {

namespace {

// Shows the pair for `value`. Only exactly 1 counts as on, the same test the gating rule uses.
void showToggle(const NodeRef& offButton, const NodeRef& onButton, int32_t value) {
    offButton.setActive(value == 1);
    onButton.setActive(value != 1);
}

}  // namespace

void MainScript::SettingsToggles() {
    showToggle(ZvukOff_Button, ZvukOn_Button, Zvuk);
    showToggle(MusicOff_Button, MusicOn_Button, Music);
    showToggle(VibrOff_Button, VibrOn_Button, Vibr);
}

void MainScript::SettingsOpen() {
    StopAllBuild();
    SettingsAnimator.setBool("Active", true);
    if (sound()) {
        TapSound.play();
        WindowSound.play();
    }
}

void MainScript::SettingsClose() {
    SettingsAnimator.setBool("Active", false);
    if (sound()) TapSound.play();
    InterstitialRule();
}

void MainScript::ZvukPerekl() {
    Zvuk = Zvuk == 1 ? 0 : 1;
    TH_SAVE(Zvuk);
    showToggle(ZvukOff_Button, ZvukOn_Button, Zvuk);
    // The click confirms that sound is back; turning it off is silent.
    if (sound()) TapSound.play();
}

void MainScript::MusicPerekl() {
    Music = Music == 1 ? 0 : 1;
    TH_SAVE(Music);
    showToggle(MusicOff_Button, MusicOn_Button, Music);
    if (sound()) TapSound.play();
    // The melody never stops: muting it keeps its place, so turning it on resumes mid-tune.
    GameMelody.setVolume(Music == 1 ? MusicVolume : 0.0f);
}

void MainScript::VibrPerekl() {
    Vibr = Vibr == 1 ? 0 : 1;
    TH_SAVE(Vibr);
    showToggle(VibrOff_Button, VibrOn_Button, Vibr);
    if (sound()) TapSound.play();
}

void MainScript::AgreementNoAsk() {
    AgreementNoPanel.setActive(true);
    if (sound()) {
        TapSound.play();
        WindowSound.play();
    }
}

void MainScript::AgreementNoCancel() {
    AgreementNoPanel.setActive(false);
    if (sound()) TapSound.play();
}

}  // namespace th
