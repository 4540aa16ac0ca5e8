// The boost list of the house on screen and the boost levels of its completed groups: levels 1
// to 5 for coins, 6 to 10 for a watched rewarded video.
#include <cstdint>
#include <vector>

#include "core/main_script.hpp"
#include "core/saved.hpp"
#include "platform/math.hpp"

namespace th {

namespace {

constexpr int32_t kCoinLevels = 5;
constexpr int32_t kMaxLevel = 10;
constexpr float kIncomePerLevel = 0.05f;  // of the group's income, per level
constexpr float kTutorialGift = 10000.0f;

// The group a boost button or an ad reward names, or none. A level-10 group has no level to
// gain: raising it would save 11, which start-up reads as absent and resets the group to 0.
template <int House>
BuildGroup<House>* boostable(MainScript& m, int32_t index) {
    auto& groups = groupsOf<House>(m);
    if (index < 0 || static_cast<size_t>(index) >= groups.size()) return nullptr;
    BuildGroup<House>& g = groups[static_cast<size_t>(index)];
    return g.BoostInt >= kMaxLevel ? nullptr : &g;
}

template <int House>
void boostBuild(MainScript& m, int32_t index) {
    BuildGroup<House>* g = boostable<House>(m, index);
    if (!g) return;
    if (g->BoostInt >= kCoinLevels) {
        m.AdsBoostBuildIndex = index;
        m.AdsString = tagText(RewardTag::BoostBuildAds);
        m.ADS_SC.RewardAdsShow();
        return;
    }
    const auto price = static_cast<float>(g->BoostCost);
    if (m.Money < price) return;
    m.Money -= price;
    TH_SAVE_OF(m, Money);
    m.MoneyVidZn -= price;
    m.FixedMoney += g->FixedCost * kIncomePerLevel;
    m.FixedMoneyToString();
    m.CostProverkaVoid();  // still sees the old price: the level rises below
    g->Boost();
    if (m.sound()) m.TapSound.play();
    m.PlayVibration();
}

template <int House>
void boostByAd(MainScript& m) {
    BuildGroup<House>* g = boostable<House>(m, m.AdsBoostBuildIndex);
    if (!g) return;
    // The income of the level is counted on the group's income before its boost step.
    m.FixedMoney += g->FixedCost * kIncomePerLevel;
    m.FixedMoneyToString();
    g->Boost();
    m.CostProverkaVoid();
}

}  // namespace

void MainScript::BoostMenu_1_Void() {
    StopAllBuild();
    BoostGoalHint.setActive(false);  // it has led the player here
    const bool tutorialStep = ObuchPanel_3.activeSelf();
    if (tutorialStep) {
        const float giftFrom = Money;  // the gift is said on screen below
        BoostButton_Animator.setActive(false);
        ObuchPanel_5.setActive(true);
        ObuchPanel_3.setActive(false);
        // The prompt's gift is paid once, and saved with the mark that it was paid: any flush
        // from now on (a quit within the second) holds both.
        if (!store().has(saved::kObuchDengi)) {
            Money = saturatingAdd(Money, kTutorialGift);
            TH_SAVE(Money);
        }
        store().setInt(saved::kObuchDengi, 1);
        MoneyToString();
        ChooseBarInt = 1;
        CostProverkaVoid();
        BoostStrelka.setActive(true);
        ObuchGiftShown(Money - giftFrom);
    }
    MainScroll.setScrolling(true);
    House_2_BuyPanel.setActive(false);

    const int32_t h = VibranDomInt;
    if (h != 0 && h != 1) return;
    const auto house = static_cast<size_t>(h);
    if (house >= BoostMenu_Box.size()) return;
    const RectRef& list = BoostMenu_Box[house];

    // The shared rows head whichever boost list is shown.
    if (!(h == 0 && tutorialStep)) {
        for (size_t j = 0; j < BoostButtons.size(); ++j)
            scene().setParent(BoostButtons[j].id(), list.id(), static_cast<int>(j));
    }
    ChooseBarInt = h == 0 ? 1 : 3;
    for (size_t j = 0; j < House_Button_Box.size(); ++j) {
        if (j < Build_Content_Box.size()) Build_Content_Box[j].setActive(false);
        if (j < BoostMenu_Box.size()) BoostMenu_Box[j].setActive(false);
        // The selector of the house on screen leads back to its build list.
        House_Button_Box[j].setInteractable(true);
    }
    list.setActive(true);
    MainScroll.setContent(list);

    CostProverkaVoid();
    if (sound()) {
        TapSound.play();
        WindowSound.play();
    }
    BoostMenuButon.setInteractable(false);
    if (h == 1) BoostButton_Animator.setActive(false);
}

void MainScript::BoostVoid_Build_0(int32_t index) { boostBuild<1>(*this, index); }
void MainScript::BoostVoid_Build_1(int32_t index) { boostBuild<2>(*this, index); }

void MainScript::boostBuildByAd() {
    if (VibranDomInt == 0) boostByAd<1>(*this);
    else if (VibranDomInt == 1) boostByAd<2>(*this);
}

}  // namespace th
