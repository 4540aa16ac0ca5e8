// Start-up, the language and consent gate, the loading screen and the app events.
#include <algorithm>

#include "core/app.hpp"
#include "core/main_script.hpp"
#include "core/saved.hpp"
#include "core/tutorial_steps.hpp"
#include "platform/formats.hpp"
#include "platform/math.hpp"

namespace th {

void MainScript::Awake() { app().targetFrameRate = 60; }

void MainScript::Start(double loadingShown) {
    // Not a number, negative or none: the full wait.
    loadingShown_ = loadingShown > 0 ? loadingShown : 0;
    // Every number and date text of the game is produced with the en-US rules of platform/formats
    // and platform/clock, so there is no process-wide culture to set here.
    Cam_SC.RealSpeed = 0;
    Loading();
}

void MainScript::Loading() {
    Store& s = store();
    LoadingMenu.setActive(true);
    LayoutVoid();
    TranslateVoid();

    for (auto& g : Build_1_Class_Box) {
        g.Language = Language;
        g.StartVoid();
    }
    for (auto& g : Build_2_Class_Box) {
        g.Language = Language;
        g.StartVoid();
    }
    auto groupComplete = [&](size_t i) { return i < Build_1_Class_Box.size() && Build_1_Class_Box[i].complete(); };
    if (groupComplete(0) || groupComplete(1)) UnlockTextEmptyOtPustoti.setActive(false);

    // What the last run still owed goes into the balances before they are read.
    RecoverOwed();
    TH_LOAD(s, Money, 600);
    MoneyVidZn = Money;
    MoneyVidZnKoef = 0;
    CostProverkaVoid();

    TH_LOAD(s, FixedMoney, 1);
    FixedMoneyToString();

    TH_LOAD(s, TapCost, 100);
    TH_LOAD(s, CostTapBoost, 2000);
    TapCostToString();

    TH_LOAD(s, PremMoney, 0);
    PremMoneyToString();

    TH_LOAD(s, PremAdsInt, 0);
    PremMoneyDayliText1.setText(fmt::integer(PremAdsInt) + " / 5");
    PremMoneyDayliText2.setText(fmt::integer(PremAdsInt) + " / 5");

    TH_LOAD(s, MoneyObmenKoef_1, 205000);
    TH_LOAD(s, MoneyObmenKoef_2, 2000000);
    TH_LOAD(s, MoneyObmenKoef_3, 10100000);
    TH_LOAD(s, MoneyObmenKoef_4, 24300000);

    TH_LOAD(s, Lvl, 1);
    LvlText.setText(fmt::integer(Lvl));
    TH_LOAD(s, LvlUpInt, 0);
    TH_LOAD(s, IntToLvlUp, 50);
    LvlSlider.setMax(static_cast<float>(IntToLvlUp));
    LvlSlider.setValue(static_cast<float>(LvlUpInt));

    DailyCheck();

    loadOffline();

    TH_LOAD(s, FreeSpin, 3);

    TH_LOAD(s, Zvuk, 1);
    TH_LOAD(s, Music, 1);
    GameMelody.setVolume(Music != 0 ? MusicVolume : 0.0f);
    TH_LOAD(s, Vibr, 1);
    SettingsToggles();

    // Read before the tutorial is restored: its steps show the pointers at the free exchange and
    // the free double income only while those are left.
    TH_LOAD(s, FreeObmen, 1);
    TH_LOAD(s, FreeDM, 1);

    TH_LOAD(s, ObuchClick, 0);
    if (ObuchClick == tutorial::kFinished) {
        StartAdsPredlog();
        UnlockObuchButtonPol.setActive(false);
        AdsReady30sec();
    } else {
        ObuchReset();
        ObuchRestore();
    }

    TH_LOAD(s, DoubleTime, 0);
    if (DoubleTime != 0) {
        TimeDmPanel.setActive(true);
        FixedMoneyKoef = 2;
        FixedMoneyToString();
        DoubleTimeToString();
        x2DmPanel.setActive(true);
        x1DmPanel.setActive(false);
    }

    TH_LOAD(s, AdsRandom, AdsRandom);
    TH_LOAD(s, RuletkaRandom, RuletkaRandom);

    if (s.has(TH_SAVED_KEY(BdfAdR))) {
        TH_LOAD(s, BdfAdR, 0);
        // While the tutorial's stand-in holds the place, the tab comes back with the selectors.
        House_2_BuyButton.setActive(!House2LockedTab.activeSelf());
        if (House_Button_Box.size() > 1) {
            House_Button_Box[1].setActive(false);
            House_Button_Box[1] = House_2_BuyButton;
        }
    }

    // A house index outside the two houses would index past the house arrays: such a save is
    // read as the first house (its range in core/saved.hpp).
    TH_LOAD(s, VibranDomInt, 0);
    TH_LOAD(s, Visota_Y_New, Visota_Y_New);
    TH_LOAD(s, Visota_Y_New2, Visota_Y_New2);

    if (VibranDomInt == 0 || VibranDomInt == 1) {
        float h = VibranDomInt == 0 ? Visota_Y_New : Visota_Y_New2;
        float z = VibranDomInt == 0 ? CameraZoom_Float_House_1 : CameraZoom_Float_House_2;
        Vec3 marker = Cam_SC.CameraVisota.position();
        Cam_SC.CameraVisota.setPosition({marker.x, h, marker.z});
        Cam_SC.CameraParent.setPosition({marker.x, h, marker.z});
        Cam_SC.CameraZoom_Transform.setLocalPosition({0, 0, z});
        Cam_SC.MainCamera.setLocalPosition({0, 0, z});
        ChooseBarInt = VibranDomInt == 0 ? 0 : 2;
    }

    for (auto& b : House_Button_Box) b.setInteractable(true);
    if (static_cast<size_t>(VibranDomInt) < House_Button_Box.size())
        House_Button_Box[static_cast<size_t>(VibranDomInt)].setInteractable(false);

    if (ObuchClick >= tutorial::kAllShown) {
        for (size_t i = 0; i < Build_Content_Box.size(); ++i) {
            Build_Content_Box[i].setActive(false);
            if (i < House_Box.size()) House_Box[i].setActive(false);
            if (i < Okruzjenie_Box.size()) Okruzjenie_Box[i].setActive(false);
        }
        auto h = static_cast<size_t>(VibranDomInt);
        if (h < House_Box.size()) House_Box[h].setActive(true);
        if (h < Okruzjenie_Box.size()) Okruzjenie_Box[h].setActive(true);
        if (h < Build_Content_Box.size()) {
            Build_Content_Box[h].setActive(true);
            MainScroll.setContent(Build_Content_Box[h]);
        }
    }

    OptimizeVoid();
    GameMelody.play();
    // A save that could not be read nor kept aside is announced at once, not at the first flush.
    SaveStateToString();
    IgraActivna = true;
    // A loading screen shown later (after consent is given) runs its full six seconds.
    loadingShown_ = 0;
}

void MainScript::TranslateVoid() {
    const std::string& sys = system().language;
    if (russianDevice(sys)) Language = "ru";

    if (russianTexts(Language)) {
        for (auto& l : UpgradeTextBox) l.setText("Улучшить");
        for (size_t i = 0; i < FreeTextBoxRU.size(); ++i) {
            if (i < FreeTextBoxENG.size()) FreeTextBoxENG[i].setActive(false);
            FreeTextBoxRU[i].setActive(true);
        }
        AdsOtmenaText.setText("НЕТ, СПАСИБО");
        OfflineDohodOtmenaText.setText("НЕТ, СПАСИБО");
    }

    if (russianTexts(Language)) {
        ADS_SC.AgreementBool = true;
        ADS_SC.AgreementInt = 1;
    } else {
        ADS_SC.AgreementInt = saved::getInt(store(), TH_SAVED_KEY_OF(ADS_SC, AgreementInt), 0);
        if (ADS_SC.AgreementInt == 1) ADS_SC.AgreementBool = true;
        if (ADS_SC.AgreementInt != 1) {
            // Only 0 and 1 are ever stored; anything else is treated as consent not given.
            AgreementPanel.setActive(true);
            return;
        }
    }
    if (ADS_SC.AgreementBool) ADS_SC.IronSouselInititalize();
    TH_START(routines_, LoadingIe);
}

void MainScript::AgreementYes() {
    ADS_SC.AgreementInt = 1;
    store().setInt(TH_SAVED_KEY_OF(ADS_SC, AgreementInt), 1);
    AgreementPanel.setActive(false);
    TH_START(routines_, LoadingIe);
    if (AgreementNoBool) {
        AgreementNoBool = false;
        return;
    }
    ADS_SC.AgreementBool = true;
    ADS_SC.IronSouselInititalize();
}

void MainScript::AgreementNo() {
    AgreementNoBool = true;
    LoadingMenu.setActive(true);
    LoadingAnimator.setBool("Active", false);
    AgreementPanel.setActive(true);
    store().setInt(TH_SAVED_KEY_OF(ADS_SC, AgreementInt), 0);
    SettingsAnimator.setBool("Active", false);
    AgreementNoPanel.setActive(false);
}

Routine MainScript::LoadingIe() {
    LoadingAnimator.setBool("Active", true);
    co_await wait(std::max(0.0, 6 - loadingShown_));
    LoadingAnimator.setBool("Active", false);
    CheckOfflineIncome();
    LoadingMenu.setActive(false);
    inputsAtPlay_ = app().inputs();
    // Said once the game is on screen: the balances already hold what the last visit owed.
    RestoredToString();
    Cam_SC.RealSpeed = Cam_SC.Speed;
    TH_LOAD(store(), zDADTF, 0);
    // A second loading screen in one run (consent withdrawn and given again) must not start a
    // second tapper or income tick beside the running ones.
    if (zDADTF != 0 && !TH_RUNNING(routines_, AutoTap)) TH_START(routines_, AutoTap);
    CostProverkaVoid();
    if (!TH_RUNNING(routines_, FixedMoneyIe)) TH_START(routines_, FixedMoneyIe);
    TH_STOP(routines_, LoadingIe);
}

void MainScript::OnApplicationPause(bool) { flushStore(); }

void MainScript::OnApplicationFocus(bool) {
    if (IgraActivna) CheckOfflineIncome();
}

void MainScript::OnApplicationQuit() {
    store().setString(saved::kLastSession, dateTimeText(clock().now()));
    flushStore();
}

void MainScript::OnGUI(float frameSeconds) {
    if (frameSeconds > 0) fps = 1.0f / frameSeconds;
}

}  // namespace th
