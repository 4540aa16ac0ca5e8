/*
 * Declares data as two macro lists that produce nothing until an includer supplies the row macro,
 * so one row is the single source for a field's type, name and starting value. The second list
 * repeats by name a subset of the first, the values that content may override; a name there needs
 * its row in the first list. The settings, notice and save-transfer methods of MainScript share
 * these fields as their state: the toggles flip and save the integer switches, and the export and
 * import windows keep their text here between one button press and the next.
 */
#pragma once
// The controller's fields that belong to presentation: the settings (sound, music, vibration,
// the outside links), the tutorial's counters, the scene optimisation, the menu rays, the view
// handles of notices, collect animations and the settings toggles, the layout rects the
// screen-size layout moves, and the tutorial's panels and the buttons it reveals.
// Rows: X(type, name, initial); see platform/fields.hpp.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/view.hpp"
#include "presentation/ui_anim_sc.hpp"

// Comments between rows must be block comments, because the backslashes join the lines and a line
// comment would swallow every row after it. A type or initial value with a bare comma would split
// into extra macro arguments, since braces and angle brackets do not protect it. The switches
// count as on only at exactly 1: pressing the music toggle at 1 stores 0 and sets volume 0.0, and
// the next press stores 1 and restores MusicVolume. SaveExportCode is filled when the export
// window opens, before copy or download reads it. While SaveFoundAsking is true, the import
// window's confirm and close answer that question instead.
#define TH_PRESENTATION_FIELDS(X)                                                             \
    /* state: the settings, the tutorial's counters, the scene optimisation */                \
    X(int32_t, Zvuk, 1)                                                                       \
    X(int32_t, Music, 1)                                                                      \
    X(int32_t, Vibr, 1)                                                                       \
    X(float, MusicVolume, 0.85f)                                                              \
    X(int32_t, ObuchClick, 0)                                                                 \
    X(int32_t, tapobuch, 0)                                                                   \
    X(int32_t, tapbostObuch, 0)                                                               \
    X(bool, OptimizeBool, false)                                                              \
    X(std::string, PrivacyPolicyURL, {})                                                      \
    X(std::string, AppUrlAndroid, {})                                                         \
    X(std::string, AppUrlIos, {})                                                             \
    X(UiAnimSC, UiAnim_SC, {})                                                                \
    /* view handles: notices and collect animations */                                        \
    X(LabelRef, Nehvatka_Text, {})                                                            \
    X(AnimatorRef, NehvatkaAnimator, {})                                                      \
    X(AnimatorRef, CoinTakeAnimator, {})                                                      \
    X(SoundRef, CoinsTakeSound2, {})                                                          \
    X(AnimatorRef, AlmazTakeAnimator, {})                                                     \
    X(SoundRef, AlmazTakeSound, {})                                                           \
    /* layout rects moved and scaled for tablets and notched phones */                        \
    X(RectRef, HightPanel, {})                                                                \
    X(RectRef, SettingsButton, {})                                                            \
    X(RectRef, ShopButton, {})                                                                \
    X(std::vector<RectRef>, LeftButtonBox, {})                                                \
    X(RectRef, LuchiLvlPanelRect, {})                                                         \
    X(RectRef, LvlPanelRect, {})                                                              \
    X(RectRef, RuletkaPanelRect, {})                                                          \
    X(RectRef, RuletkaAdsButtonRect, {})                                                      \
    X(RectRef, RuletkaFreeSpinButtonRect, {})                                                 \
    X(RectRef, RuletkaPremButtonRect, {})                                                     \
    X(RectRef, RuletkaPrizeRect, {})                                                          \
    X(RectRef, SettingsRect, {})                                                              \
    X(RectRef, AdsPredlRect, {})                                                              \
    X(RectRef, ShopRect, {})                                                                  \
    X(RectRef, ObmenMenuRect, {})                                                             \
    X(RectRef, DoubleTimeMenuRect, {})                                                        \
    X(RectRef, DoubleTimePrizeMenu, {})                                                       \
    X(RectRef, AlmazPrizeRect, {})                                                            \
    X(RectRef, MoneyPrizeRect, {})                                                            \
    X(RectRef, AdsWindowRect, {})                                                             \
    X(RectRef, NehvatkaRect, {})                                                              \
    X(RectRef, ShopCloseButtonRect, {})                                                       \
    X(RectRef, OfllinePanelRect, {})                                                          \
    X(RectRef, EjednevnPanelRect, {})                                                         \
    X(RectRef, TimerRect, {})                                                                 \
    X(RectRef, House_2_BuyPanel, {})                                                          \
    /* view handles: the settings toggles, "off" shown while on */                            \
    X(NodeRef, ZvukOff_Button, {})                                                            \
    X(NodeRef, ZvukOn_Button, {})                                                             \
    X(NodeRef, MusicOff_Button, {})                                                           \
    X(NodeRef, MusicOn_Button, {})                                                            \
    X(NodeRef, VibrOff_Button, {})                                                            \
    X(NodeRef, VibrOn_Button, {})                                                             \
    /* view handles: the question before consent is withdrawn */                              \
    X(NodeRef, AgreementNoPanel, {})                                                          \
    /* view handles and state: progress copied out and back in */                             \
    X(NodeRef, SaveExportMenu, {})                                                            \
    X(LabelRef, SaveExport_Text, {})                                                          \
    X(LabelRef, SaveExportStatus_Text, {})                                                    \
    X(NodeRef, SaveImportMenu, {})                                                            \
    X(LabelRef, SaveImport_Text, {})                                                          \
    X(NodeRef, SaveImportConfirmButton, {})                                                   \
    X(NodeRef, SaveImportFileButton, {})                                                      \
    X(NodeRef, SaveImportInput, {})                                                           \
    X(std::string, SaveExportCode, {})                                                        \
    X(std::string, SaveImportPending, {})                                                     \
    /* the window asks about a save that became readable after the player began a new game */ \
    X(bool, SaveFoundAsking, false)                                                           \
    /* view handles: the tutorial (its other pointers and panels live with their screens) */  \
    X(NodeRef, ObuchPanel_1, {})                                                              \
    X(NodeRef, LuchiTapButton, {})                                                            \
    X(NodeRef, BoostButton, {})                                                               \
    X(NodeRef, PremAdsButton, {})                                                             \
    X(NodeRef, ObmenButton, {})                                                               \
    X(NodeRef, DoubleTimeButton, {})                                                          \
    X(NodeRef, SpinButton, {})                                                                \
    /* view handles: the tutorial's cues (counts, the tap panel, holders that keep other */   \
    /* controls quiet while the tutorial points at one) */                                    \
    X(LabelRef, ObuchPanel1Count, {})                                                         \
    X(LabelRef, ObuchPanel2Count, {})                                                         \
    X(LabelRef, ObuchPanel5Count, {})                                                         \
    X(LabelRef, ObuchPanel5Gift, {})                                                          \
    X(NodeRef, ObuchPanelTap, {})                                                             \
    X(LabelRef, ObuchPanelTapCount, {})                                                       \
    X(NodeRef, ObmenButton_AnimatorCue, {})                                                   \
    X(NodeRef, DoubleMoneButton_AnimatorCue, {})                                              \
    X(NodeRef, LuchiTapButtonCue, {})                                                         \
    X(NodeRef, UnlockTextEmptyCue, {})                                                        \
    X(NodeRef, UnlockObuchButtonPolCue, {})                                                   \
    X(NodeRef, AdsPredlAnimatorCue, {})                                                       \
    X(NodeRef, Lucji_Button_ObmenCue, {})                                                     \
    X(NodeRef, Lucji2_Button_RuletkaCue, {})                                                  \
    X(NodeRef, Lucji3_Button_x2Cue, {})                                                       \
    X(NodeRef, Lucji4_Button_AlmazPremCue, {})

// The fields of this folder the content's "settings" may set: S(name).
#define TH_PRESENTATION_SETTINGS(S) \
    S(Zvuk)                         \
    S(Music)                        \
    S(MusicVolume)                  \
    S(PrivacyPolicyURL)             \
    S(AppUrlAndroid)                \
    S(AppUrlIos)
