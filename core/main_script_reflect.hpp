/*
 * Walks the controller's fields by handing each listed one to a visitor together with its name as
 * text. The visitor decides what happens: a JSON writer collects values, a finder compares names
 * and keeps one match. The walk itself keeps no state and returns nothing, so results stay in the
 * visitor. A field left off the list is simply not visited, without an error.
 */
#pragma once
// Every field of the controller by name, in declaration order: the one list that binding and
// the hosts' field queries walk.
#include "core/main_script.hpp"

// The # operator turns the identifier into the text, so TH_FIELD(Money) becomes v("Money", Money)
// and the two cannot drift apart. Renaming a field therefore also renames it for whoever asks by
// text.
#define TH_FIELD(name) v(#name, name)

namespace th {

// The visitor comes by non-const reference so that it can gather results. It receives the fields
// themselves, not copies, so it may write to them, and its call operator must accept the type of
// each field listed or the instantiation fails to compile.
template <class V>
void MainScript::reflect(V& v) {
    // Order matters to a visitor that acts as it goes; a default nlohmann JSON object sorts its
    // keys, so there it does not show.
    TH_FIELD(Money); TH_FIELD(MoneyVidZn); TH_FIELD(MoneyVidZnKoef); TH_FIELD(fps);
    TH_FIELD(FixedMoney); TH_FIELD(FixedMoneyKoef); TH_FIELD(PremMoney); TH_FIELD(MoneyKoef);
    TH_FIELD(PremPrizeInt); TH_FIELD(TapCost); TH_FIELD(TapCostAdsInd); TH_FIELD(TapCostString);
    TH_FIELD(CostTapBoost); TH_FIELD(zvuktype); TH_FIELD(AutoTapBool); TH_FIELD(TapBoostBool);
    TH_FIELD(zDADTF); TH_FIELD(Lvl); TH_FIELD(LvlUpInt); TH_FIELD(IntToLvlUp);
    TH_FIELD(MoneyObmenKoef_1); TH_FIELD(MoneyObmenKoef_2); TH_FIELD(MoneyObmenKoef_3); TH_FIELD(MoneyObmenKoef_4);
    TH_FIELD(FreeObmen); TH_FIELD(DayReward); TH_FIELD(DailyRewardBox); TH_FIELD(date); TH_FIELD(dateNew);
    TH_FIELD(PremAdsInt); TH_FIELD(OfflineTimeSeconds); TH_FIELD(OfflineDohodLimit);
    TH_FIELD(OfflineBoostDohodCost); TH_FIELD(OfflineBoostTimeCost); TH_FIELD(Dohod); TH_FIELD(DoubleTime);
    TH_FIELD(DM_Koef); TH_FIELD(FreeDM); TH_FIELD(FreeSpin); TH_FIELD(RuletkaRandom); TH_FIELD(RuletkaActiveBool);
    TH_FIELD(AdsString); TH_FIELD(AdsBoostBuildIndex); TH_FIELD(AdsReady); TH_FIELD(AdsRandom);
    TH_FIELD(Zvuk); TH_FIELD(Music); TH_FIELD(Vibr); TH_FIELD(MusicVolume); TH_FIELD(ObuchClick);
    TH_FIELD(tapobuch); TH_FIELD(tapbostObuch); TH_FIELD(VibranDomInt); TH_FIELD(BdfAdR); TH_FIELD(ChooseBarInt);
    TH_FIELD(Visota_Y_New); TH_FIELD(Visota_Y_New2);
    TH_FIELD(Visota_1); TH_FIELD(Visota_2); TH_FIELD(Visota_3); TH_FIELD(Visota_4); TH_FIELD(Visota_5);
    TH_FIELD(Visota_6); TH_FIELD(Visota_7); TH_FIELD(Visota_8); TH_FIELD(Visota_9); TH_FIELD(Visota_10);
    TH_FIELD(Visota_11); TH_FIELD(Visota_Y); TH_FIELD(CameraZoom_Float_House_1); TH_FIELD(CameraZoom_Float_House_2);
    TH_FIELD(OptimizeBool); TH_FIELD(Language); TH_FIELD(AgreementNoBool); TH_FIELD(IgraActivna);
    TH_FIELD(PrivacyPolicyURL); TH_FIELD(AppUrlAndroid); TH_FIELD(AppUrlIos);

    // These are vectors of group records: a visitor gets each vector whole, and has to loop over
    // the elements itself to reach what a group holds.
    TH_FIELD(Build_1_Class_Box); TH_FIELD(Build_2_Class_Box);
    TH_FIELD(Cam_SC); TH_FIELD(ADS_SC); TH_FIELD(UiAnim_SC);

    TH_FIELD(LoadingMenu); TH_FIELD(LoadingAnimator); TH_FIELD(AgreementPanel); TH_FIELD(SettingsAnimator);
    TH_FIELD(UpgradeTextBox); TH_FIELD(FreeTextBoxRU); TH_FIELD(FreeTextBoxENG); TH_FIELD(AdsOtmenaText);
    TH_FIELD(OfflineDohodOtmenaText); TH_FIELD(UnlockTextEmptyOtPustoti); TH_FIELD(UnlockObuchButtonPol);
    TH_FIELD(PremMoneyDayliText1); TH_FIELD(PremMoneyDayliText2); TH_FIELD(LvlText); TH_FIELD(LvlSlider);
    TH_FIELD(GameMelody); TH_FIELD(House_Button_Box); TH_FIELD(House_2_BuyButton); TH_FIELD(House_Box);
    TH_FIELD(Okruzjenie_Box); TH_FIELD(Build_Content_Box); TH_FIELD(MainScroll);
    // Field names here can also serve as node names: App::resolveNode tries a matching handle
    // field first and searches the scene only if that gives no valid node.
    TH_FIELD(Money_Text); TH_FIELD(FixedMoney_Text); TH_FIELD(PremMoneyText); TH_FIELD(TimeDmPanel);
    TH_FIELD(x2DmPanel); TH_FIELD(x1DmPanel); TH_FIELD(TapBoostButton); TH_FIELD(OfflineDohodBoostButton);
    TH_FIELD(OfflineTimeBoostButton);
    TH_FIELD(SpawnerPrefab); TH_FIELD(SpawnerScalePrefab); TH_FIELD(Spawner); TH_FIELD(Objects);
    TH_FIELD(BuildSound); TH_FIELD(TapSound); TH_FIELD(OpenGroupSound); TH_FIELD(LvlUpCost_Text);
    TH_FIELD(LvlUpMenuAnimator); TH_FIELD(RewardSound); TH_FIELD(CoinsTakeSound);
    TH_FIELD(Nehvatka_Text); TH_FIELD(NehvatkaAnimator); TH_FIELD(CoinTakeAnimator); TH_FIELD(CoinsTakeSound2);
    TH_FIELD(AlmazTakeAnimator); TH_FIELD(AlmazTakeSound);
    TH_FIELD(SaveFailedPanel); TH_FIELD(SaveFailed_Text);
}

}  // namespace th

#undef TH_FIELD
