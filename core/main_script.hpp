#pragma once
// The game controller. It holds every piece of game state and implements the public operations
// that the scene's buttons, the hold-to-build buttons and the timed routines call. Its view-handle
// fields bind by their own names to the scene's nodes when the content loads; its operations are
// defined in the folder of the feature they belong to.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "construction/build_group.hpp"
#include "construction/cam_sc.hpp"
#include "construction/spawn_sc.hpp"
#include "ads/ads_sc.hpp"
#include "presentation/ui_anim_sc.hpp"
#include "platform/random.hpp"
#include "platform/routines.hpp"
#include "platform/services.hpp"
#include "platform/store.hpp"
#include "platform/clock.hpp"
#include "platform/view.hpp"

namespace th {

class App;

class MainScript {
public:
    explicit MainScript(App& app);
    MainScript(const MainScript&) = delete;
    MainScript& operator=(const MainScript&) = delete;
    ~MainScript();

    // ----- state (initial values as the controller is created, before start-up loads the keys) -----
    float Money = 0;
    float MoneyVidZn = 0;
    float MoneyVidZnKoef = 0;
    float fps = 0;
    float FixedMoney = 0;
    int32_t FixedMoneyKoef = 1;
    int32_t PremMoney = 0;
    float MoneyKoef = 0;
    int32_t PremPrizeInt = 0;
    float TapCost = 100;
    int32_t TapCostAdsInd = 1;
    std::string TapCostString;
    int32_t CostTapBoost = 0;
    int32_t zvuktype = 0;
    bool AutoTapBool = false;
    bool TapBoostBool = false;
    int32_t zDADTF = 0;
    int32_t Lvl = 1;
    int32_t LvlUpInt = 0;
    int32_t IntToLvlUp = 0;
    int32_t MoneyObmenKoef_1 = 205000;
    int32_t MoneyObmenKoef_2 = 2000000;
    int32_t MoneyObmenKoef_3 = 10100000;
    int32_t MoneyObmenKoef_4 = 24300000;
    int32_t FreeObmen = 0;
    int32_t DayReward = 0;
    std::array<int32_t, 7> DailyRewardBox{};
    std::string date;
    std::string dateNew;
    int32_t PremAdsInt = 0;
    int32_t OfflineTimeSeconds = 600;
    float OfflineDohodLimit = 10;
    int32_t OfflineBoostDohodCost = 2000;
    int32_t OfflineBoostTimeCost = 2000;
    float Dohod = 0;
    int32_t DoubleTime = 0;
    int32_t DM_Koef = 0;
    int32_t FreeDM = 0;
    int32_t FreeSpin = 0;
    int32_t RuletkaRandom = 0;
    bool RuletkaActiveBool = false;
    std::string AdsString;
    int32_t AdsBoostBuildIndex = 0;
    int32_t AdsReady = 0;
    int32_t AdsRandom = 0;
    int32_t Zvuk = 1;
    int32_t Music = 1;
    int32_t Vibr = 1;
    float MusicVolume = 0.85f;
    int32_t ObuchClick = 0;
    int32_t tapobuch = 0;
    int32_t tapbostObuch = 0;
    int32_t VibranDomInt = 0;
    int32_t BdfAdR = 0;
    int32_t ChooseBarInt = 0;
    float Visota_Y_New = 9;
    float Visota_Y_New2 = 9;
    float Visota_1 = 9.3f, Visota_2 = 9.6f, Visota_3 = 9.9f, Visota_4 = 10.5f, Visota_5 = 10.8f,
          Visota_6 = 11.1f, Visota_7 = 11.5f, Visota_8 = 11.9f, Visota_9 = 12.3f, Visota_10 = 13.0f,
          Visota_11 = 13.0f;
    float Visota_Y = 0;
    float CameraZoom_Float_House_1 = -55;
    float CameraZoom_Float_House_2 = -70;
    bool OptimizeBool = false;
    std::string Language = "en";
    bool AgreementNoBool = false;
    bool IgraActivna = false;
    std::string PrivacyPolicyURL;
    std::string AppUrlAndroid;
    std::string AppUrlIos;

    // ----- building groups of the two houses (records supplied by the content) -----
    std::vector<Build_1_Class> Build_1_Class_Box;
    std::vector<Build_2_Class> Build_2_Class_Box;

    // ----- components -----
    CamSC Cam_SC;
    AdsSC ADS_SC;
    UiAnimSC UiAnim_SC;

    // ----- view handles: start-up and app events -----
    NodeRef LoadingMenu;
    AnimatorRef LoadingAnimator;
    NodeRef AgreementPanel;
    AnimatorRef SettingsAnimator;
    std::vector<LabelRef> UpgradeTextBox;
    std::vector<NodeRef> FreeTextBoxRU;
    std::vector<NodeRef> FreeTextBoxENG;
    LabelRef AdsOtmenaText;
    LabelRef OfflineDohodOtmenaText;
    NodeRef UnlockTextEmptyOtPustoti;
    NodeRef UnlockObuchButtonPol;
    LabelRef PremMoneyDayliText1;
    LabelRef PremMoneyDayliText2;
    LabelRef LvlText;
    SliderRef LvlSlider;
    SoundRef GameMelody;
    std::vector<ButtonRef> House_Button_Box;
    ButtonRef House_2_BuyButton;
    std::vector<NodeRef> House_Box;
    std::vector<NodeRef> Okruzjenie_Box;
    std::vector<RectRef> Build_Content_Box;
    ScrollRef MainScroll;

    // ----- view handles: balances and income -----
    LabelRef Money_Text;
    LabelRef FixedMoney_Text;
    LabelRef PremMoneyText;
    NodeRef TimeDmPanel;
    NodeRef x2DmPanel;
    NodeRef x1DmPanel;
    ButtonRef TapBoostButton;
    ButtonRef OfflineDohodBoostButton;
    ButtonRef OfflineTimeBoostButton;

    // ----- view handles: construction, levels -----
    TemplateRef SpawnerPrefab;
    TemplateRef SpawnerScalePrefab;
    NodeRef Spawner;
    TransformRef Objects;
    SoundRef BuildSound;
    SoundRef TapSound;
    SoundRef OpenGroupSound;
    LabelRef LvlUpCost_Text;
    AnimatorRef LvlUpMenuAnimator;
    SoundRef RewardSound;
    SoundRef CoinsTakeSound;

    // ----- view handles: notices and collect animations -----
    LabelRef Nehvatka_Text;
    AnimatorRef NehvatkaAnimator;
    AnimatorRef CoinTakeAnimator;
    SoundRef CoinsTakeSound2;
    AnimatorRef AlmazTakeAnimator;
    SoundRef AlmazTakeSound;

    // ----- view handles: the save-failed notice -----
    NodeRef SaveFailedPanel;
    LabelRef SaveFailed_Text;

    // ----- start-up and app events -----
    void Awake();                 // creation hook
    void Start();                 // scene start
    void Loading();
    void TranslateVoid();
    void AgreementYes();
    void AgreementNo();
    Routine LoadingIe();
    void OnApplicationPause(bool paused);
    void OnApplicationFocus(bool focused);
    void OnApplicationQuit();
    void OnGUI(float frameSeconds);
    void Update();                // frame tick

    // ----- display formats -----
    void MoneyToString();
    void FixedMoneyToString();
    void PremMoneyToString();

    // ----- income tick and affordability -----
    Routine FixedMoneyIe();
    void CostProverkaVoid();
    void BoostButtonsCostProverkaVoid();

    // ----- construction -----
    void House_1_Build_Standart(int32_t index);
    void House_1_Build_Sizer(int32_t index);
    void House_2_Build_Standart(int32_t index);
    void House_2_Build_Sizer(int32_t index);
    void House_2_Build_Karniz(int32_t index);
    void VisotaRegulirovka();
    void VisotaRegulirovka2();
    void OpenGroup();
    Routine OpenGroupIE();
    void StopAllBuild();

    // ----- levels -----
    void LvlTap();
    void LvlUp();
    void LvLUpMenuClose();
    void LvlUpX2Void();
    void LvlUpX3Void();

    // ----- notices and collect animations -----
    void NehvatkaVoid();
    Routine NehvatkaIE();
    void MoneyTakeAnimVoid();
    Routine MoneyTakeAnimVoidIE();
    Routine MoneyTakeSoundVibrIe();
    void AlmazTakeAnimVoid();
    Routine AlmazTakeAnimVoidIE();
    Routine AlmazTakeSoundVibrIe();

    // ----- steps that later features fill in (called at their places in start-up and windows) -----
    void TapCostToString();
    void CheckOfflineIncome();
    void OfflineDohodToString();
    void OfflineTimeToString();
    void DailyCheck();
    void SettingsToggles();
    void ObuchReset();
    void ObuchClickVoid();
    void DoubleTimeToString();
    void OptimizeVoid();
    void LayoutVoid();
    void StartAdsPredlog();
    void StartAdsReady30sec();
    void StartAutoTap();
    void MoneyPrizeVoid();
    void InterstitialRule();
    void PlayVibration();

    // ----- saving -----
    // Every flush moment goes through here: a failed flush shows the save-failed notice, which
    // stays until a flush succeeds. Returns whether the values reached storage.
    bool flushStore();
    // Shows or hides the save-failed notice for the store's present state.
    void SaveStateToString();

    // ----- infrastructure -----
    App& app() const { return *app_; }
    Store& store() const;
    Clock& clock() const;
    Random& random() const;
    Routines& routines() { return routines_; }
    Scene& scene() const;
    const SystemInfo& system() const;
    // The Russian text when Language is "ru", else the English one.
    const char* text(const char* ru, const char* en) const { return Language == "ru" ? ru : en; }
    bool sound() const { return Zvuk == 1; }
    // Effects spawned by construction steps; each removes its own node when done.
    std::vector<std::unique_ptr<Effect>>& effects() { return effects_; }
    void fixedTick();

    // Reflection over every field, for binding and for the hosts' queries. The visitor is
    // called as v("Name", field) for each field in declaration order.
    template <class V>
    void reflect(V& v);

    // The most recent calls of the steps that later features fill in, oldest first, for tests
    // of the start-up order and of the windows' closing steps.
    std::vector<std::string> stubCalls;
    void noteStub(const char* name);

private:
    App* app_;
    Routines routines_;
    std::vector<std::unique_ptr<Effect>> effects_;
};

}  // namespace th
