#pragma once
// The game controller. It holds every piece of game state and implements the public operations
// that the scene's buttons, the hold-to-build buttons and the timed routines call. Its view-handle
// fields bind by their own names to the scene's nodes when the content loads. Its fields are
// declared once, in the fields header of the feature folder they belong to; a feature converted
// to a state struct of its own (offline/ so far) is one member here, visited in place, and the
// other features reach it only through what that feature declares below. Its operations are
// declared below in one section per folder and defined in that folder. That makes these
// includes of the features' fields headers the one place core includes upward (the
// exception stated in scripts/check_layers.mjs).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ads_fields.hpp"
#include "construction/construction_fields.hpp"
#include "core/core_fields.hpp"
#include "core/effect.hpp"
#include "core/owed.hpp"
#include "core/reward_tags.hpp"
#include "core/texts.hpp"
#include "offline/offline_fields.hpp"
#include "platform/clock.hpp"
#include "platform/fields.hpp"
#include "platform/random.hpp"
#include "platform/routines.hpp"
#include "platform/services.hpp"
#include "platform/store.hpp"
#include "platform/view.hpp"
#include "presentation/presentation_fields.hpp"
#include "rewards/rewards_fields.hpp"
#include "tapping/tapping_fields.hpp"

namespace th {

class App;

class MainScript {
public:
    explicit MainScript(App& app);
    MainScript(const MainScript&) = delete;
    MainScript& operator=(const MainScript&) = delete;
    ~MainScript();

    // ----- fields, declared once in each feature folder's <folder>_fields.hpp -----
    TH_CORE_FIELDS(TH_FIELD_MEMBER)
    TH_CONSTRUCTION_FIELDS(TH_FIELD_MEMBER)
    TH_TAPPING_FIELDS(TH_FIELD_MEMBER)
    OfflineState offline;  // offline/offline_fields.hpp
    TH_REWARDS_FIELDS(TH_FIELD_MEMBER)
    TH_ADS_FIELDS(TH_FIELD_MEMBER)
    TH_PRESENTATION_FIELDS(TH_FIELD_MEMBER)

    // ===================================================================================
    // core/ operations
    // ===================================================================================

    // ----- start-up and app events -----
    void Awake();  // creation hook
    // Scene start. loadingShown: seconds the host has already shown its own loading screen
    // (the page's, from its first paint), which the six-second loading wait counts as passed.
    void Start(double loadingShown = 0);
    void Loading();
    void TranslateVoid();
    void AgreementYes();
    void AgreementNo();
    Routine LoadingIe();
    void OnApplicationPause(bool paused);
    void OnApplicationFocus(bool focused);
    void OnApplicationQuit();
    void OnGUI(float frameSeconds);
    void Update();  // frame tick

    // ----- display formats -----
    void MoneyToString();
    void FixedMoneyToString();
    void PremMoneyToString();

    // ----- income tick and affordability -----
    Routine FixedMoneyIe();
    void CostProverkaVoid();
    void BoostButtonsCostProverkaVoid();

    // ----- amounts owed by the windows that show them (core/owed.hpp) -----
    // A window owes its amount under its own record from the moment it shows it until it pays
    // it (or hands it on to a prize window); settle ends the record in the flush that pays.
    void owe(const owed::Record& r, float amount);
    void owe(const owed::Record& r, int32_t amount);
    void settle(const owed::Record& r);
    // The one credit of each kind: saturating, saved, with the displays it changes.
    void payCoins(float coins);
    void paySeconds(int32_t seconds);
    void payGems(int32_t gems);
    // A step of Loading, before the balances are read: credits what the last run still owed
    // into their saved keys, for the notice RestoredToString shows as the loading screen ends.
    void RecoverOwed();
    void restoreOwed(owed::Kind kind, double amount);
    void RestoredToString();

    // ===================================================================================
    // construction/ operations
    // ===================================================================================

    // ----- building -----
    void House_1_Build_Standart(int32_t index);
    void House_1_Build_Sizer(int32_t index);
    void House_2_Build_Standart(int32_t index);
    void House_2_Build_Sizer(int32_t index);
    void House_2_Build_Karniz(int32_t index);
    void VisotaRegulirovka();
    void VisotaRegulirovka2();
    void OpenGroup();
    Routine OpenGroupIE();
    // A whole house finished (0 first, 1 second): its own moment in the scene, with a sound.
    void HouseDoneVoid(int32_t house);
    Routine HouseDoneIE();
    void StopAllBuild();

    // ----- levels -----
    void LvlTap();
    void LvlUp();
    void LvLUpMenuClose();
    void LvlUpX2Void();
    void LvlUpX3Void();

    // ----- house selection, the second house, boosts -----
    void Build_1_Void();
    void Build_2_Void();
    void Buy_2_House_ForMoney();
    void Buy_2_House_ForGems();
    void BoostMenu_1_Void();
    void BoostVoid_Build_0(int32_t index);
    void BoostVoid_Build_1(int32_t index);
    // The stand-in of the second house's tab while the tutorial keeps the selectors switched
    // off: a tap says what opens it.
    void House2LockedVoid();
    // Switches the house selectors off (the tutorial's opening) or on, with the stand-in.
    void HouseTabsLocked(bool locked);
    // The effect of a watched "BoostBuildAds" video: group AdsBoostBuildIndex of the house on
    // screen rises one level, with the income of a paid level.
    void boostBuildByAd();
    // The effect of a watched "LvlUpX2" video: the level-up's coins doubled; false (and nothing
    // done) once its window has closed.
    bool lvlUpAdDouble();

    // ===================================================================================
    // tapping/ operations
    // ===================================================================================

    // ----- tap and tap upgrade -----
    void TapVoid();
    void TapCostToString();
    void TapBoostVoid();
    // The tap value: TapCost times the tap boost's factor.
    float tapValue() const;

    // ----- auto-tap and tap boost -----
    Routine AutoTap();
    void AutoTapTimeToString();
    Routine TapBoostAdsIE();

    // ----- effects of the rewarded ads that tapping asks for -----
    void TapRewardTapBoostAds();  // one more upgrade of the tap value
    void TapRewardAutoTap();      // 60 more seconds of the automatic tapper
    void TapRewardTapX3();        // a minute of tripled taps

    // ===================================================================================
    // offline/ operations
    // ===================================================================================

    // ----- start-up -----
    // Offline's step of Loading, after the daily calendar: its saved limits and prices, shown on
    // the two upgrade rows.
    void loadOffline();

    // ----- offline income -----
    void CheckOfflineIncome();
    void OfflineDohodClose();
    void DoubleOfflineDohodVoid();

    // ----- the two upgrades of the offline limits -----
    void OfflineDohodToString();
    void OfflineTimeToString();
    void OfflineDohodBoostVoid();
    void OfflineTimeBoostVoid();

    // ----- what the others read of offline's state -----
    // Whether each upgrade's button takes a press with `money` coins: below its coin bound while
    // its price is affordable, past the bound always (a rewarded ad pays for the step).
    bool offlineShareUpgradeOpen(float money) const;
    bool offlineTimeUpgradeOpen(float money) const;

    // ----- effects of the rewarded ads that offline asks for; each returns whether it granted
    bool offlineShareAdBoost();    // "OfflineDohodLimitAds": 1.5 more percent of the income
    bool offlineTimeAdBoost();     // "OfflineTimeSecondsAds": 90 more seconds
    bool offlineIncomeAdDouble();  // "DoubleOfflineDohod": the income doubled, from its open window

    // ===================================================================================
    // rewards/ operations
    // ===================================================================================

    // ----- daily calendar and gems for ads -----
    void DailyCheck();  // a step of Loading
    void DailyRewardVoid(int32_t index);
    void PremAdsVoid();

    // ----- prize windows -----
    // A caller sets MoneyKoef, then opens the coin prize window: MoneyPrizeVoid with the reward
    // sound, OpenMoneyPrizeMenu without it. These are the only ways to open it, because opening
    // keeps the pending amount in the store until the close credits it.
    void MoneyPrizeVoid();
    void OpenMoneyPrizeMenu();
    void MoneyPrizeMenuClose();
    void PremMoneyPrizeMenuClose();

    // ----- double income -----
    void DoubleMoneyMenuOpen();
    Routine StrelkaDoubleMenuIE();
    void DoubleMoneyFree();
    void DoubleMoneyVoidAds();
    void DoubleMoneyVoidPrem();
    void DoubleMoneyMenuClose();
    // A caller sets DM_Koef, then opens the double-income prize window (its text for DM_Koef,
    // without a sound); the close adds the seconds.
    void OpenDoubleMoneyPrizeMenu();
    void DoubleMoneyPrizeMenuClose();
    void DoubleTimeToString();
    // The gem prize window showing `text` (its gems are already credited), without its sound.
    void OpenPremMoneyPrizeMenu(const std::string& text);
    // A step of every prize window's close: the wheel comes back if it was in use.
    void ReopenRuletka();

    // ----- prize wheel -----
    void RuletkaOpen();
    void RuletkaClose();
    void FreeSpinVoid();
    void RuletkaForPrem();
    void RuletkaForAds();
    void RuletkaVoid();
    Routine RuletkaVoidIE();
    void FreeSpinToString(bool setFontSize);
    void RWM_PremMoneyTakeVoid();
    void RWM_DoubleMoneyTakeVoid();
    void RWM_MoneyTakeVoid();
    void RWM_Ads_PremMoneyTakeVoid();
    void RWM_Ads_DoubleMoneyTakeVoid();
    void RWM_Ads_MoneyTakeVoid();

    // ----- currency exchange -----
    void ObmenMenuOpen();
    void ObmenMenuClose();
    Routine StrelkaObmenIE();
    void FreeObmenVoid();
    void Obmen1();
    void Obmen2();
    void Obmen3();
    void Obmen4();
    void Obmen5();
    void Obmen6();
    void Obmen7();
    void Obmen8();

    // ----- effects of the rewarded ads that rewards ask for: each grants only from the window
    // that asked for it, still open (the gems of the day while the day's limit allows), and
    // returns whether it did
    bool gemsAdOfTheDay();           // "PremAdsDay"
    bool doubleIncomeAdMinute();     // "DoubleMoneyAds"
    bool wheelAdSpin();              // "RuletkaForAds"
    bool wheelAdTakeGems();          // "RWM_Ads_PremMoneyTakeVoid"
    bool wheelAdTakeDoubleIncome();  // "RWM_Ads_DoubleMoneyTakeVoid"
    bool wheelAdTakeCoins();         // "RWM_Ads_MoneyTakeVoid"
    bool exchangeAdDeal();           // "Obmen1"

    // ===================================================================================
    // ads/ operations
    // ===================================================================================

    // The effect of the tag in AdsString, once a rewarded video was watched to the end; a text
    // that names no tag of core/reward_tags.hpp is reported as misuse and grants nothing.
    void AdsReward();

    // ----- interstitial pacing -----
    // Each restarts its own countdown (AdsReady to 0); when it runs out, AdsReady becomes 1.
    void AdsReady30sec();
    void AdsReady60sec();
    void AdsReady90sec();
    // The countdowns: one routine, run under each length's own name.
    Routine AdsReady30secIE();
    Routine AdsReady60secIE();
    Routine AdsReady90secIE();
    Routine AdsReadyIE(int seconds);
    // The last step of every window close that may show an interstitial: shows one if due.
    void InterstitialRule();

    // ----- ad offers -----
    Routine AdsPredlogIe();
    // Starts the offer cycle afresh: the next offer comes 90 s later.
    void StartAdsPredlog();
    void AdsPredlOpen();
    void AdsPredlClose();
    void Ads_AutoTapPredl();
    void Ads_TapX3Predl();
    void Ads_3minDBPredl();
    void Ads_DropPredl();
    void Ads_SpinPrel();
    // The index of the next offer: never the last one again, no tap offer while a tap bonus runs.
    int32_t ChooseAdsPredl();
    // Fixes the gems and coins of the drop offer and shows them on its panel.
    void FillDropPredl();

    // ===================================================================================
    // presentation/ operations
    // ===================================================================================

    // ----- notices and collect animations -----
    void NehvatkaVoid();
    Routine NehvatkaIE();
    void MoneyTakeAnimVoid();
    Routine MoneyTakeAnimVoidIE();
    Routine MoneyTakeSoundVibrIe();
    void AlmazTakeAnimVoid();
    Routine AlmazTakeAnimVoidIE();
    Routine AlmazTakeSoundVibrIe();

    // ----- tutorial -----
    // The opening state: start-up runs it whenever the stored counter is not 50.
    void ObuchReset();
    // Applies the step whose number equals ObuchClick, if there is one.
    void ObuchClickVoid();
    // Start-up: the screen of the last step the stored counter has passed, without its banner.
    void ObuchRestore();
    // Every frame: which one control may call for attention while the tutorial runs, the
    // counts of the steps that take several actions, and the tap step's own panel.
    void ObuchCues();
    // The boost list's gift said on screen as it is paid: a banner and the coin collect burst.
    void ObuchGiftShown(float coins);

    // ----- settings and haptics -----
    // One short vibration, if the player's setting allows it.
    void PlayVibration();
    // A step of Loading: shows each toggle for its loaded value.
    void SettingsToggles();
    void SettingsOpen();
    void SettingsClose();
    void ZvukPerekl();
    void MusicPerekl();
    void VibrPerekl();
    // Withdrawing consent stops the game at once: the settings' button asks first.
    void AgreementNoAsk();
    void AgreementNoCancel();

    // ----- progress copied out and back in -----
    void SaveExportOpen();
    void SaveExportClose();
    void SaveExportCopy();
    void SaveCopyDone(int32_t ok);  // the host's report of a copy that finished later
    void SaveExportDownload();
    void SaveImportOpen();
    void SaveImportClose();
    void SaveImportFile();
    // Reads the text the player gave and shows what it holds, or why it cannot be loaded.
    void SaveImportCheck();
    // Replaces the progress by the checked text, the old one kept aside, and starts a new run.
    void SaveImportConfirm();

    // ----- screen layout and scene optimisation -----
    void LayoutVoid();  // the device-size layout of start-up
    void PlanshetOptimize();
    void OptimizeVoid();

    // ----- shop and outside links -----
    void ShopMenuOpen();
    void ShopMenuClose();
    void OpenPrivacyPolicyVoid();
    void OpenAppURL();
    void OcenkaClose();  // the rating prompt's dismissal: nothing to undo

    // ----- saving -----
    // Every flush moment goes through here: a failed flush shows the save-failed notice, which
    // stays until a flush succeeds. Returns whether the values reached storage.
    bool flushStore();
    // Shows or hides the save-failed notice for the store's present state.
    void SaveStateToString();
    // Progress bought with coins (a piece, an upgrade, a boost): on storage a second after the
    // first of them by one flush for everything bought meanwhile, so a crash loses at most that
    // second and a held build button writes at most once a second. Every listed flush moment
    // stays as it is.
    void SaveSoon();
    // On the fixed tick: the flush SaveSoon made due, and while a save could not be read at
    // start, the look for it every second (a flush looks too). Once it can be read it is the
    // save: the game starts again on it, or, when the player has already played this new game,
    // the import window asks which to keep.
    void savingTick();
    void SaveFoundVoid();
    void answerFoundSave(bool load);
    // The player has played this run: touched the game since the loading screen went (the
    // consent answer before it is no play).
    bool playedThisRun() const;
    // "Level 7 · coins: 12.3K", then each house's pieces: what a progress holds, for the import window.
    std::string progressSummary(const std::map<std::string, StoreValue, std::less<>>& values) const;

    // ----- infrastructure -----
    App& app() const { return *app_; }
    Store& store() const;
    Clock& clock() const;
    Random& random() const;
    Routines& routines() { return routines_; }
    Scene& scene() const;
    const SystemInfo& system() const;
    // The text in the game's language (core/texts.hpp).
    const char* text(Text t) const;
    bool sound() const { return Zvuk == 1; }
    // Effects spawned by construction steps; each removes its own node when done.
    std::vector<std::unique_ptr<Effect>>& effects() { return effects_; }
    void fixedTick();

    // Reflection over every field, for binding and for the hosts' queries. The visitor is
    // called as v("Name", field) for each field in declaration order.
    // A feature's state struct is visited in place, so its fields keep their own names.
    TH_REFLECT_FIELDS(TH_CORE_FIELDS(TH_FIELD_VISIT) TH_CONSTRUCTION_FIELDS(TH_FIELD_VISIT)
                          TH_TAPPING_FIELDS(TH_FIELD_VISIT) offline.reflect(v);
                      TH_REWARDS_FIELDS(TH_FIELD_VISIT) TH_ADS_FIELDS(TH_FIELD_VISIT)
                          TH_PRESENTATION_FIELDS(TH_FIELD_VISIT))

private:
    App* app_;
    owed::Restored restored_;  // what this start credited, until its notice shows
    Routines routines_;
    // The host's head start on the first loading screen; spent by the end of Loading.
    double loadingShown_ = 0;
    bool saveDue_ = false;         // progress is waiting for the flush SaveSoon made due
    double saveDueAt_ = 0;         // game time of that flush
    double nextReadAt_ = 0;        // game time of the next look for a save that could not be read
    bool saveFoundAsked_ = false;  // the save that came back has had its answer (or question)
    uint64_t inputsAtPlay_ = 0;    // the host's input count when the loading screen went
    std::vector<std::unique_ptr<Effect>> effects_;
};

// The camera height fields in the order of camera::kHeights, Visota_1 first.
inline constexpr float MainScript::*kCameraHeightFields[] = {
    &MainScript::Visota_1, &MainScript::Visota_2,  &MainScript::Visota_3,  &MainScript::Visota_4,
    &MainScript::Visota_5, &MainScript::Visota_6,  &MainScript::Visota_7,  &MainScript::Visota_8,
    &MainScript::Visota_9, &MainScript::Visota_10, &MainScript::Visota_11,
};
static_assert(sizeof kCameraHeightFields / sizeof kCameraHeightFields[0] == camera::kHeightRows);

// The groups of house 1 or 2, for the steps written once over the house number.
template <int House>
std::vector<BuildGroup<House>>& groupsOf(MainScript& m) {
    if constexpr (House == 1) return m.Build_1_Class_Box;
    else return m.Build_2_Class_Box;
}

}  // namespace th
