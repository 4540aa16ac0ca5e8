#pragma once
// The controller's fields that belong to core: the saved state read at start-up, and the view
// handles of start-up, the app events, the balances and the income tick.
// Rows: X(type, name, initial); see platform/fields.hpp.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/camera_heights.hpp"
#include "platform/view.hpp"

namespace th {
using DailyRewardArray = std::array<int32_t, 7>;
}  // namespace th

#define TH_CORE_FIELDS(X)                                   \
    /* state (as the controller is created, before start-up loads the keys) */ \
    X(float, Money, 0)                                      \
    X(float, MoneyVidZn, 0)                                 \
    X(float, MoneyVidZnKoef, 0)                             \
    X(float, fps, 0)                                        \
    X(float, FixedMoney, 0)                                 \
    X(int32_t, FixedMoneyKoef, 1)                           \
    X(int32_t, PremMoney, 0)                                \
    X(float, MoneyKoef, 0)                                  \
    X(int32_t, PremPrizeInt, 0)                             \
    X(float, TapCost, 100)                                  \
    X(int32_t, TapCostAdsInd, 1)                            \
    X(std::string, TapCostString, {})                       \
    X(int32_t, CostTapBoost, 0)                             \
    X(int32_t, zvuktype, 0)                                 \
    X(bool, AutoTapBool, false)                             \
    X(bool, TapBoostBool, false)                            \
    X(int32_t, zDADTF, 0)                                   \
    X(int32_t, Lvl, 1)                                      \
    X(int32_t, LvlUpInt, 0)                                 \
    X(int32_t, IntToLvlUp, 0)                               \
    X(int32_t, MoneyObmenKoef_1, 205000)                    \
    X(int32_t, MoneyObmenKoef_2, 2000000)                   \
    X(int32_t, MoneyObmenKoef_3, 10100000)                  \
    X(int32_t, MoneyObmenKoef_4, 24300000)                  \
    X(int32_t, FreeObmen, 1)                                \
    X(int32_t, DayReward, 0)                                \
    X(DailyRewardArray, DailyRewardBox, {})                 \
    X(std::string, date, {})                                \
    X(std::string, dateNew, {})                             \
    X(int32_t, PremAdsInt, 0)                               \
    X(int32_t, OfflineTimeSeconds, 600)                     \
    X(float, OfflineDohodLimit, 10)                         \
    X(int32_t, OfflineBoostDohodCost, 2000)                 \
    X(int32_t, OfflineBoostTimeCost, 2000)                  \
    X(float, Dohod, 0)                                      \
    X(int32_t, DoubleTime, 0)                               \
    X(int32_t, DM_Koef, 0)                                  \
    X(int32_t, FreeDM, 1)                                   \
    X(int32_t, FreeSpin, 0)                                 \
    X(int32_t, RuletkaRandom, 0)                            \
    X(bool, RuletkaActiveBool, false)                       \
    X(std::string, AdsString, {})                           \
    X(int32_t, AdsBoostBuildIndex, 0)                       \
    X(int32_t, AdsReady, 0)                                 \
    X(int32_t, AdsRandom, 0)                                \
    X(int32_t, Zvuk, 1)                                     \
    X(int32_t, Music, 1)                                    \
    X(int32_t, Vibr, 1)                                     \
    X(float, MusicVolume, 0.85f)                            \
    X(int32_t, ObuchClick, 0)                               \
    X(int32_t, tapobuch, 0)                                 \
    X(int32_t, tapbostObuch, 0)                             \
    X(int32_t, VibranDomInt, 0)                             \
    X(int32_t, BdfAdR, 0)                                   \
    X(int32_t, ChooseBarInt, 0)                             \
    X(float, Visota_Y_New, camera::kStartHeight)            \
    X(float, Visota_Y_New2, camera::kStartHeight)           \
    X(float, Visota_1, camera::kHeights[0].phone)           \
    X(float, Visota_2, camera::kHeights[1].phone)           \
    X(float, Visota_3, camera::kHeights[2].phone)           \
    X(float, Visota_4, camera::kHeights[3].phone)           \
    X(float, Visota_5, camera::kHeights[4].phone)           \
    X(float, Visota_6, camera::kHeights[5].phone)           \
    X(float, Visota_7, camera::kHeights[6].phone)           \
    X(float, Visota_8, camera::kHeights[7].phone)           \
    X(float, Visota_9, camera::kHeights[8].phone)           \
    X(float, Visota_10, camera::kHeights[9].phone)          \
    X(float, Visota_11, camera::kHeights[10].phone)         \
    X(float, Visota_Y, 0)                                   \
    X(float, CameraZoom_Float_House_1, camera::kPhoneZoom.house1) \
    X(float, CameraZoom_Float_House_2, camera::kPhoneZoom.house2) \
    X(bool, OptimizeBool, false)                            \
    X(std::string, Language, "en")                          \
    X(bool, AgreementNoBool, false)                         \
    X(bool, IgraActivna, false)                             \
    X(std::string, PrivacyPolicyURL, {})                    \
    X(std::string, AppUrlAndroid, {})                       \
    X(std::string, AppUrlIos, {})                           \
    /* view handles: start-up and app events */             \
    X(NodeRef, LoadingMenu, {})                             \
    X(AnimatorRef, LoadingAnimator, {})                     \
    X(NodeRef, AgreementPanel, {})                          \
    X(AnimatorRef, SettingsAnimator, {})                    \
    X(std::vector<LabelRef>, UpgradeTextBox, {})            \
    X(std::vector<NodeRef>, FreeTextBoxRU, {})              \
    X(std::vector<NodeRef>, FreeTextBoxENG, {})             \
    X(LabelRef, AdsOtmenaText, {})                          \
    X(LabelRef, OfflineDohodOtmenaText, {})                 \
    X(NodeRef, UnlockTextEmptyOtPustoti, {})                \
    X(NodeRef, UnlockObuchButtonPol, {})                    \
    X(LabelRef, PremMoneyDayliText1, {})                    \
    X(LabelRef, PremMoneyDayliText2, {})                    \
    X(LabelRef, LvlText, {})                                \
    X(SliderRef, LvlSlider, {})                             \
    X(SoundRef, GameMelody, {})                             \
    X(std::vector<ButtonRef>, House_Button_Box, {})         \
    X(ButtonRef, House_2_BuyButton, {})                     \
    X(ButtonRef, House2LockedTab, {})                       \
    X(std::vector<NodeRef>, House_Box, {})                  \
    X(std::vector<NodeRef>, Okruzjenie_Box, {})             \
    X(std::vector<RectRef>, Build_Content_Box, {})          \
    X(ScrollRef, MainScroll, {})                            \
    /* view handles: balances and income */                 \
    X(LabelRef, Money_Text, {})                             \
    X(LabelRef, FixedMoney_Text, {})                        \
    X(LabelRef, PremMoneyText, {})                          \
    X(NodeRef, TimeDmPanel, {})                             \
    X(NodeRef, x2DmPanel, {})                               \
    X(NodeRef, x1DmPanel, {})                               \
    X(ButtonRef, TapBoostButton, {})                        \
    X(ButtonRef, OfflineDohodBoostButton, {})               \
    X(ButtonRef, OfflineTimeBoostButton, {})                \
    /* view handles: the save-failed notice */              \
    X(NodeRef, SaveFailedPanel, {})                         \
    X(LabelRef, SaveFailed_Text, {})

// The fields the content's "settings" may set, by field name: S(name). Every member of
// "settings" must be one of these (or an engine setting such as "fixedStep").
#define TH_CORE_SETTINGS(S) \
    S(Language)             \
    S(Zvuk)                 \
    S(Music)                \
    S(MusicVolume)          \
    S(AdsReady)             \
    S(PrivacyPolicyURL)     \
    S(AppUrlAndroid)        \
    S(AppUrlIos)
