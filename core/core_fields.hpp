#pragma once
// The controller's fields that belong to core: the balances and the income tick's state, the
// language and the run's own flags, and the view handles of start-up, the app events, the
// balances and the income tick. Each feature declares its own state in its <folder>_fields.hpp.
// Rows: X(type, name, initial); see platform/fields.hpp.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/view.hpp"

#define TH_CORE_FIELDS(X)                                                      \
    /* state (as the controller is created, before start-up loads the keys) */ \
    X(float, Money, 0)                                                         \
    X(float, MoneyVidZn, 0)                                                    \
    X(float, MoneyVidZnKoef, 0)                                                \
    X(float, fps, 0)                                                           \
    X(float, FixedMoney, 0)                                                    \
    X(int32_t, FixedMoneyKoef, 1)                                              \
    X(int32_t, PremMoney, 0)                                                   \
    X(std::string, Language, "en")                                             \
    X(bool, AgreementNoBool, false)                                            \
    X(bool, IgraActivna, false)                                                \
    /* view handles: start-up and app events */                                \
    X(NodeRef, LoadingMenu, {})                                                \
    X(AnimatorRef, LoadingAnimator, {})                                        \
    X(NodeRef, AgreementPanel, {})                                             \
    X(AnimatorRef, SettingsAnimator, {})                                       \
    X(std::vector<LabelRef>, UpgradeTextBox, {})                               \
    X(std::vector<NodeRef>, FreeTextBoxRU, {})                                 \
    X(std::vector<NodeRef>, FreeTextBoxENG, {})                                \
    X(LabelRef, AdsOtmenaText, {})                                             \
    X(LabelRef, OfflineDohodOtmenaText, {})                                    \
    X(NodeRef, UnlockTextEmptyOtPustoti, {})                                   \
    X(NodeRef, UnlockObuchButtonPol, {})                                       \
    X(LabelRef, PremMoneyDayliText1, {})                                       \
    X(LabelRef, PremMoneyDayliText2, {})                                       \
    X(LabelRef, LvlText, {})                                                   \
    X(SliderRef, LvlSlider, {})                                                \
    X(SoundRef, GameMelody, {})                                                \
    X(std::vector<ButtonRef>, House_Button_Box, {})                            \
    X(ButtonRef, House_2_BuyButton, {})                                        \
    X(ButtonRef, House2LockedTab, {})                                          \
    X(std::vector<NodeRef>, House_Box, {})                                     \
    X(std::vector<NodeRef>, Okruzjenie_Box, {})                                \
    X(std::vector<RectRef>, Build_Content_Box, {})                             \
    X(ScrollRef, MainScroll, {})                                               \
    /* view handles: balances and income */                                    \
    X(LabelRef, Money_Text, {})                                                \
    X(LabelRef, FixedMoney_Text, {})                                           \
    X(LabelRef, PremMoneyText, {})                                             \
    X(NodeRef, TimeDmPanel, {})                                                \
    X(NodeRef, x2DmPanel, {})                                                  \
    X(NodeRef, x1DmPanel, {})                                                  \
    X(ButtonRef, TapBoostButton, {})                                           \
    X(ButtonRef, OfflineDohodBoostButton, {})                                  \
    X(ButtonRef, OfflineTimeBoostButton, {})                                   \
    /* view handles: the save-failed notice */                                 \
    X(NodeRef, SaveFailedPanel, {})                                            \
    X(LabelRef, SaveFailed_Text, {})

// The fields the content's "settings" may set, by field name: S(name). Every member of
// "settings" must be one of these (or an engine setting such as "fixedStep").
#define TH_CORE_SETTINGS(S) S(Language)
