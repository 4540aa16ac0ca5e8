// The tap, its floating label, the tap value texts and the tap upgrade.
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/app.hpp"
#include "core/display.hpp"
#include "core/main_script.hpp"
#include "core/saved.hpp"
#include "core/tutorial_steps.hpp"
#include "platform/formats.hpp"
#include "platform/math.hpp"
#include "tapping/tap_visual_sc.hpp"

namespace th {

namespace {

// The label's speed ranges come with the content; a range it leaves out stays at 0.
struct SettingsReader {
    const nlohmann::json& from;
    void operator()(const char* name, float& field) {
        auto it = from.find(name);
        if (it != from.end() && it->is_number()) field = it->get<float>();
    }
};

void readTapVisualSettings(const nlohmann::json& doc, TapVisualSC& fx) {
    auto comps = doc.find("components");
    if (comps == doc.end() || !comps->is_object()) return;
    auto own = comps->find("TapVisualSC");
    if (own == comps->end() || !own->is_object()) return;
    SettingsReader reader{*own};
    fx.reflectSettings(reader);
}

// The next price: the float product truncated toward zero, plus 1000. A price edited past the
// int range saturates instead of overflowing.
int32_t nextTapBoostPrice(float price) {
    const float next = price * 1.1f + 1000.0f;
    if (!(next < 2147483520.0f)) return INT32_MAX;
    return static_cast<int32_t>(price * 1.1f) + 1000;
}

}  // namespace

float MainScript::tapValue() const { return TapCost * static_cast<float>(TapCostAdsInd); }

void MainScript::TapVoid() {
    // Tutorial: three taps after the third upgrade press end the tap pointer.
    if (TapButton_Animator.activeInHierarchy() && tapbostObuch >= 3) {
        ++tapobuch;
        if (tapobuch == 3) {
            TapButton_Animator.setActive(false);
            if (!BoostMenuButon.interactable()) ObuchPanel_4.setActive(true);
        }
    }
    const float v = tapValue();
    Money = saturatingAdd(Money, v);
    TH_SAVE(Money);
    // The display jumps by the tap at once rather than rolling up to it.
    MoneyVidZn = saturatingAdd(MoneyVidZn, v);
    CostProverkaVoid();

    LabelRef label(scene(), TapPrefabText.spawn(TapSpot1.id()));
    TapText = label;
    label.setText(TapCostString);
    auto fx = std::make_unique<TapVisualSC>(routines_.timeline());
    fx->node = label;
    readTapVisualSettings(app().content().doc, *fx);
    fx->Start(random());
    effects_.push_back(std::move(fx));

    if (ObuchClick < tutorial::kTapsCounted) {
        ++ObuchClick;
        ObuchClickVoid();
    }
    if (Zvuk == 1) {
        if (zvuktype != 0) {
            zvuktype = 0;
            KirkaSound2.play();
        } else {
            zvuktype = 1;
            KirkaSound.play();
        }
    }
}

void MainScript::TapCostToString() {
    TapCostString = shortCoinText(tapValue());
    TapCost_Text.setText(fmt::f1(static_cast<float>(CostTapBoost) / 1000.0f) + "K");
    FixTapCost_Text.setText(text(Text::CurrentIncome) + fmt::f0(TapCost));
    // A six-character price ("108.2K") no longer fits the button at the scene's size.
    if (TapCost_Text.text().size() == 6) TapCost_Text.setFontSize(55);
    if (TapCost > 1000) {
        TapBoostCostPanel.setActive(false);
        TapBoostFreePanel.setActive(true);
    }
}

void MainScript::TapBoostVoid() {
    // Tutorial: the third upgrade press sends the player back to tapping.
    if (BoostStrelka.activeInHierarchy()) {
        ++tapbostObuch;
        if (tapbostObuch == 3) {
            BoostStrelka.setActive(false);
            TapButton_Animator.setActive(true);
            ObuchPanel_5.setActive(false);
        }
    }
    if (TapCost < 1000) {
        const auto price = static_cast<float>(CostTapBoost);
        if (Money >= price) {
            Money -= price;
            TH_SAVE(Money);
            MoneyVidZn -= price;
            CostTapBoost = nextTapBoostPrice(price);
            TH_SAVE(CostTapBoost);
            TapCost *= 1.1f;
            TH_SAVE(TapCost);
            TapCostToString();
            CostProverkaVoid();
            SaveSoon();
        }
    } else {
        // From 1000 coins a tap on, upgrades are paid by watching an ad.
        AdsString = tagText(RewardTag::TapBoostAds);
        ADS_SC.RewardAdsShow();
    }
    if (Zvuk == 1) TapSound.play();
}

void MainScript::TapRewardTapBoostAds() {
    TapCost *= 1.1f;
    TH_SAVE(TapCost);
    TapCostToString();
}

}  // namespace th
