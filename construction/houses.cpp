// House selection and the second house: which house is on screen, which of the four lists the
// scroll view shows, and the one-time purchase of the second house for coins or gems.
#include <cstdint>
#include <vector>

#include "core/main_script.hpp"
#include "core/saved.hpp"

namespace th {

namespace {

constexpr float kHouse2Coins = 40000000.0f;
constexpr int32_t kHouse2Gems = 85;
// The camera starts this much nearer the pivot after a switch and glides back out, so changing
// houses reads as a short zoom-out.
constexpr float kSwitchZoomIn = 10.0f;

template <class Ref>
void showAt(const std::vector<Ref>& refs, int32_t i, bool on) {
    if (i >= 0 && static_cast<size_t>(i) < refs.size()) refs[static_cast<size_t>(i)].setActive(on);
}

// Every list hidden and every house selector pressable, before one list is shown.
void hideLists(MainScript& m) {
    for (size_t j = 0; j < m.House_Button_Box.size(); ++j) {
        showAt(m.Build_Content_Box, static_cast<int32_t>(j), false);
        showAt(m.BoostMenu_Box, static_cast<int32_t>(j), false);
        m.House_Button_Box[j].setInteractable(true);
    }
}

void showBuildList(MainScript& m, int32_t house, int32_t list) {
    m.MainScroll.setScrolling(true);
    m.ChooseBarInt = list;
    if (static_cast<size_t>(house) >= m.Build_Content_Box.size()) return;
    const RectRef& content = m.Build_Content_Box[static_cast<size_t>(house)];
    content.setActive(true);
    m.MainScroll.setContent(content);
}

// Puts house h on screen in place of the current one and points the camera at it.
void switchHouse(MainScript& m, int32_t h) {
    showAt(m.House_Box, m.VibranDomInt, false);
    showAt(m.Okruzjenie_Box, m.VibranDomInt, false);
    m.VibranDomInt = h;
    TH_SAVE_OF(m, VibranDomInt);
    showAt(m.House_Box, h, true);
    showAt(m.Okruzjenie_Box, h, true);
    m.OptimizeBool = false;
    m.OptimizeVoid();

    CamSC& cam = m.Cam_SC;
    if (!cam.CameraParent.bound()) return;
    const float z = h == 0 ? m.CameraZoom_Float_House_1 : m.CameraZoom_Float_House_2;
    const float y = h == 0 ? m.Visota_Y_New : m.Visota_Y_New2;
    cam.MainCamera.setLocalPosition({0, 0, z + kSwitchZoomIn});
    cam.CameraZoom_Transform.setLocalPosition({0, 0, z});
    const Vec3 marker = cam.CameraVisota.position();
    cam.CameraVisota.setPosition({marker.x, y, marker.z});
    cam.CameraParent.setPosition({marker.x, y, marker.z});
    cam.RestartCam();
}

void listSounds(MainScript& m) {
    if (!m.sound()) return;
    m.TapSound.play();
    m.WindowSound.play();
}

void notEnough(MainScript& m, Text why) {
    m.Nehvatka_Text.setText(m.text(why));
    m.NehvatkaVoid();
    if (m.sound()) m.TapSound.play();
}

// After either payment: the second house on screen, its own selector in place of the locked one.
void houseUnlocked(MainScript& m) {
    m.Build_2_Void();
    m.House_2_BuyButton.setActive(true);
    if (m.House_Button_Box.size() > 1) {
        m.House_Button_Box[1].setActive(false);
        m.House_Button_Box[1] = m.House_2_BuyButton;
    }
    m.House_2_BuyButton.setInteractable(false);
    if (m.sound()) m.RewardSound.play();
    m.Nehvatka_Text.setText(m.text(Text::HouseUnlocked));
    m.NehvatkaVoid();
}

}  // namespace

void MainScript::Build_1_Void() {
    StopAllBuild();
    Build1Button_Animator.setActive(false);
    ObuchPanel_4.setActive(false);
    hideLists(*this);
    House_2_BuyPanel.setActive(false);
    if (VibranDomInt != 0) switchHouse(*this, 0);
    showBuildList(*this, 0, 0);
    CostProverkaVoid();
    listSounds(*this);
    if (!House_Button_Box.empty()) House_Button_Box[0].setInteractable(false);
    BoostMenuButon.setInteractable(true);
}

void MainScript::Build_2_Void() {
    StopAllBuild();
    House2GoalHint.setActive(false);  // it has led the player here
    hideLists(*this);
    House_2_BuyPanel.setActive(false);
    if (BdfAdR == 1) {
        if (VibranDomInt != 1) switchHouse(*this, 1);
        showBuildList(*this, 1, 2);
    } else {
        // Not owned: the offer replaces the list; the first house stays on screen.
        MainScroll.setScrolling(false);
        House_2_BuyPanel.setActive(true);
    }
    CostProverkaVoid();
    listSounds(*this);
    if (House_Button_Box.size() > 1) House_Button_Box[1].setInteractable(false);
    BoostMenuButon.setInteractable(true);
}

void MainScript::HouseTabsLocked(bool locked) {
    for (auto& b : House_Button_Box) b.setEnabled(!locked);
    // A switched-off tab takes no touch at all, so the stand-in answers in its place.
    if (House_Button_Box.size() > 1) House_Button_Box[1].setActive(!locked);
    House2LockedTab.setActive(locked);
}

void MainScript::House2LockedVoid() { notEnough(*this, Text::BuildMoreOfHouse1); }

void MainScript::Buy_2_House_ForMoney() {
    // The offer is hidden once the house is owned; a call from elsewhere must not charge again.
    if (BdfAdR == 1) return;
    if (Money < kHouse2Coins) return notEnough(*this, Text::NotEnoughCoins);
    Money -= kHouse2Coins;
    TH_SAVE(Money);
    BdfAdR = 1;
    MoneyVidZn -= kHouse2Coins;
    TH_SAVE(BdfAdR);
    // Written through at once: the house must survive the game being killed right after.
    flushStore();
    houseUnlocked(*this);
}

void MainScript::Buy_2_House_ForGems() {
    if (BdfAdR == 1) return;
    if (PremMoney < kHouse2Gems) return notEnough(*this, Text::NotEnoughGems);
    PremMoney -= kHouse2Gems;
    TH_SAVE(PremMoney);
    PremMoneyToString();
    BdfAdR = 1;
    TH_SAVE(BdfAdR);
    flushStore();
    houseUnlocked(*this);
}

}  // namespace th
