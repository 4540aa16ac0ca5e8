/*
 * Lets a caller that holds only a text name run a method of the controller. One constant table
 * pairs each method's own name with a small function that calls it; operations() exposes the rows
 * for listing and findOperation() picks one. The caller then passes the MainScript and an int
 * through the row's call pointer. The table keeps no game state, so listing and lookup need no
 * controller.
 */
#include "core/operations.hpp"

#include <algorithm>
#include <array>

#include "core/main_script.hpp"

namespace th {

namespace {

// The method's identifier becomes the lookup text, so renaming a method also renames its
// operation. The lambda captures nothing, which lets it convert to the plain function pointer in
// Operation; its int is unnamed because rows of both kinds share one signature, and a value passed
// here is dropped.
#define TH_OP(name)                                             \
    Operation {                                                 \
#name, false, [](MainScript & m, int32_t) { m.name(); } \
    }
#define TH_OP_ARG(name)                                           \
    Operation {                                                   \
#name, true, [](MainScript & m, int32_t a) { m.name(a); } \
    }

// The length is deduced from the rows, so a new operation needs one row and no count.
const auto kOperations = std::to_array<Operation>({
    TH_OP(AgreementYes),
    TH_OP(Build_1_Void),
    TH_OP(Build_2_Void),
    TH_OP(Buy_2_House_ForMoney),
    TH_OP(Buy_2_House_ForGems),
    TH_OP(BoostMenu_1_Void),
    TH_OP_ARG(BoostVoid_Build_0),
    TH_OP_ARG(BoostVoid_Build_1),
    TH_OP(AgreementNo),
    TH_OP(LvLUpMenuClose),
    TH_OP(LvlUpX2Void),
    TH_OP(LvlUpX3Void),
    TH_OP(NehvatkaVoid),
    TH_OP(OfflineDohodClose),
    TH_OP(DoubleOfflineDohodVoid),
    TH_OP(OfflineDohodBoostVoid),
    TH_OP(OfflineTimeBoostVoid),
    TH_OP(OpenGroup),
    TH_OP(StopAllBuild),
    TH_OP(TapVoid),
    TH_OP(TapBoostVoid),
    TH_OP(MoneyPrizeMenuClose),
    TH_OP(PremMoneyPrizeMenuClose),
    TH_OP(PremAdsVoid),
    TH_OP(DoubleMoneyMenuOpen),
    TH_OP(DoubleMoneyMenuClose),
    TH_OP(DoubleMoneyFree),
    TH_OP(DoubleMoneyVoidAds),
    TH_OP(DoubleMoneyVoidPrem),
    TH_OP(DoubleMoneyPrizeMenuClose),
    TH_OP(SettingsOpen),
    TH_OP(SettingsClose),
    TH_OP(ZvukPerekl),
    TH_OP(MusicPerekl),
    TH_OP(VibrPerekl),
    TH_OP(AgreementNoAsk),
    TH_OP(AgreementNoCancel),
    TH_OP(SaveExportOpen),
    TH_OP(SaveExportClose),
    TH_OP(SaveExportCopy),
    TH_OP_ARG(SaveCopyDone),
    TH_OP(SaveExportDownload),
    TH_OP(SaveImportOpen),
    TH_OP(SaveImportClose),
    TH_OP(SaveImportFile),
    TH_OP(SaveImportCheck),
    TH_OP(SaveImportConfirm),
    TH_OP(House2LockedVoid),
    TH_OP(AdsPredlOpen),
    TH_OP(AdsPredlClose),
    TH_OP(Ads_AutoTapPredl),
    TH_OP(Ads_TapX3Predl),
    TH_OP(Ads_3minDBPredl),
    TH_OP(Ads_DropPredl),
    TH_OP(Ads_SpinPrel),
    TH_OP_ARG(DailyRewardVoid),
    TH_OP(RuletkaOpen),
    TH_OP(RuletkaClose),
    TH_OP(FreeSpinVoid),
    TH_OP(RuletkaForPrem),
    TH_OP(RuletkaForAds),
    TH_OP(RWM_PremMoneyTakeVoid),
    TH_OP(RWM_DoubleMoneyTakeVoid),
    TH_OP(RWM_MoneyTakeVoid),
    TH_OP(RWM_Ads_PremMoneyTakeVoid),
    TH_OP(RWM_Ads_DoubleMoneyTakeVoid),
    TH_OP(RWM_Ads_MoneyTakeVoid),
    TH_OP(ObmenMenuOpen),
    TH_OP(ObmenMenuClose),
    TH_OP(FreeObmenVoid),
    TH_OP(Obmen1),
    TH_OP(Obmen2),
    TH_OP(Obmen3),
    TH_OP(Obmen4),
    TH_OP(Obmen5),
    TH_OP(Obmen6),
    TH_OP(Obmen7),
    TH_OP(Obmen8),
    TH_OP(ShopMenuOpen),
    TH_OP(ShopMenuClose),
    TH_OP(OpenPrivacyPolicyVoid),
    TH_OP(OpenAppURL),
    TH_OP(OcenkaClose),
    TH_OP_ARG(House_1_Build_Standart),
    TH_OP_ARG(House_1_Build_Sizer),
    TH_OP_ARG(House_2_Build_Standart),
    TH_OP_ARG(House_2_Build_Sizer),
    TH_OP_ARG(House_2_Build_Karniz),
});

#undef TH_OP
#undef TH_OP_ARG

}  // namespace

std::span<const Operation> operations() { return kOperations; }

const Operation* findOperation(std::string_view name) {
    // Compares contents, exactly and with case: "Obmen1" finds its row, "obmen1" or "Obmen" does
    // not.
    auto it =
        std::find_if(kOperations.begin(), kOperations.end(), [&](const Operation& op) { return name == op.name; });
    // An unknown name gives nullptr, which the caller must test before using call.
    return it == kOperations.end() ? nullptr : &*it;
}

}  // namespace th
